import CLAMPED_TEXT_CSS from '@/common/ui/clampedText.css?raw'

/**
 * The document written into the print frame: a title, the thermal print
 * sheet and the receipt's markup. The markup comes from the rendered
 * receipt, whose texts the page already escaped; every other value put into
 * the document is escaped here, so an invoice number or a name can never
 * add markup or script to it. The receipt's names and values are clamped as
 * on the screen, by the clamp's own sheet: the frame has none of the page's.
 */

const ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }

export function escapeHtml(value: unknown): string {
  return String(value ?? '').replace(/[&<>"']/g, (c) => ESCAPES[c])
}

export function receiptPrintTitle(invoiceNumber: unknown): string {
  const number = typeof invoiceNumber === 'string' ? invoiceNumber : ''
  return `Receipt - ${number || 'QIVO'}`
}

/**
 * Thermal roll sheet. It has no 58 mm rule: the frame always prints the
 * receipt 290 px wide; the roll width only changes the screen and the image.
 */
export const RECEIPT_PRINT_CSS = `
@page { size: auto; margin: 0mm; }
* {
  box-sizing: border-box; margin: 0; padding: 0;
  font-family: 'Inter', system-ui, -apple-system, 'Segoe UI', Roboto, 'Helvetica Neue', Arial, sans-serif;
  -webkit-print-color-adjust: exact; print-color-adjust: exact;
}
body { background: #ffffff; color: #000000; display: flex; justify-content: center; align-items: flex-start; padding: 20px 10px; }
#invoiceArea { width: 290px; max-width: 100%; padding: 12px 10px; background: #ffffff; }
.receipt-head { text-align: center; margin-bottom: 8px; }
.receipt-store { font-size: 16px; font-weight: 800; text-transform: uppercase; letter-spacing: 0.5px; }
.receipt-head-line { font-size: 11.5px; }
.receipt-offline { margin: 6px 0; padding: 4px; border: 1px dashed #000000; font-size: 10px; font-weight: 700; text-align: center; }
.receipt-meta { margin: 6px 0; }
.receipt-meta-row { display: flex; justify-content: space-between; gap: 8px; font-size: 11.5px; padding: 1px 0; }
.receipt-meta-row .receipt-label { color: #555555; }
.receipt-meta-row .receipt-value { font-weight: 700; text-align: right; }
.receipt-items { width: 100%; border-collapse: collapse; font-size: 11.5px; margin: 6px 0; }
.receipt-items thead tr { border-top: 1px dashed #000000; border-bottom: 1px dashed #000000; }
.receipt-items thead th { padding: 3px 0; text-align: left; }
.receipt-items td { padding: 3px 0; vertical-align: top; }
.receipt-items .receipt-qty { text-align: center; width: 34px; }
.receipt-items .receipt-amount { text-align: right; white-space: nowrap; }
.receipt-item-name { font-weight: 700; }
.receipt-item-detail { font-size: 10px; color: #555555; }
.receipt-totals { border-top: 1px dashed #000000; padding-top: 4px; }
.receipt-total-row { display: flex; justify-content: space-between; font-size: 11.5px; padding: 1px 0; }
.receipt-grand-total { font-size: 15px; font-weight: 800; border-top: 1px dashed #000000; margin-top: 4px; padding-top: 4px; }
.receipt-foot { border-top: 1px dashed #000000; margin-top: 8px; padding-top: 8px; text-align: center; }
.receipt-thanks { font-size: 12px; font-weight: 700; text-align: center; }
.receipt-policy { font-size: 10px; color: #555555; text-align: center; margin-top: 3px; }
.receipt-bars { width: 82%; height: 38px; margin: 8px auto 2px; }
.receipt-bars svg { display: block; width: 100%; height: 38px; }
.receipt-number { font-size: 11px; letter-spacing: 3px; text-align: center; }
`

export function receiptPrintDocument(invoiceNumber: unknown, receiptMarkup: string): string {
  return (
    '<!doctype html><html lang="en"><head><meta charset="utf-8">' +
    `<title>${escapeHtml(receiptPrintTitle(invoiceNumber))}</title>` +
    `<style>${RECEIPT_PRINT_CSS}${CLAMPED_TEXT_CSS}</style>` +
    `</head><body>${receiptMarkup}</body></html>`
  )
}
