import { receiptPrintDocument } from './receiptPrintDocument'

/**
 * Prints the receipt alone through an invisible inline frame, so the thermal
 * printer gets the receipt and not the counter screen behind it. Without a
 * rendered receipt the page itself is printed (its print rules show only
 * the receipt when there is one).
 */

export const PRINT_DELAY_MS = 250
export const FRAME_LIFETIME_MS = 1500

export function printReceipt(receipt: HTMLElement | null, invoiceNumber: unknown, doc: Document = document): void {
  const view = doc.defaultView ?? window
  if (!receipt || !receipt.isConnected) {
    view.print()
    return
  }
  const frame = doc.createElement('iframe')
  frame.setAttribute('aria-hidden', 'true')
  frame.tabIndex = -1
  Object.assign(frame.style, { position: 'fixed', right: '0', bottom: '0', width: '0', height: '0', border: '0' })
  doc.body.appendChild(frame)

  const frameDoc = frame.contentDocument
  if (!frameDoc) {
    frame.remove()
    view.print()
    return
  }
  frameDoc.open()
  frameDoc.write(receiptPrintDocument(invoiceNumber, receipt.outerHTML))
  frameDoc.close()

  setTimeout(() => {
    const frameView = frame.contentWindow
    try {
      frameView?.focus()
      frameView?.print()
    } finally {
      setTimeout(() => {
        if (frame.isConnected) frame.remove()
      }, FRAME_LIFETIME_MS)
    }
  }, PRINT_DELAY_MS)
}
