import { describe, expect, it } from 'vitest'
import { escapeHtml, receiptPrintDocument } from './receiptPrintDocument'

const RECEIPT = '<div id="invoiceArea" class="receipt receipt--58mm"><div class="receipt-store">SHOP</div></div>'

function parsed(html: string): Document {
  return new DOMParser().parseFromString(html, 'text/html')
}

describe('print frame document', () => {
  it.each([
    ['INV-00000042', 'Receipt - INV-00000042'],
    ['', 'Receipt - QIVO'],
    [undefined, 'Receipt - QIVO'],
  ])('invoice %j is titled %j', (invoiceNumber, title) => {
    expect(parsed(receiptPrintDocument(invoiceNumber, RECEIPT)).title).toBe(title)
  })

  it.each([
    '</title><script>window.pwned = 1</script>',
    '"><img src=x onerror=alert(1)>',
    "INV-1' & <b>bold</b>",
  ])('a hostile invoice number %j stays text in the title', (invoiceNumber) => {
    const doc = parsed(receiptPrintDocument(invoiceNumber, RECEIPT))
    expect(doc.title).toBe(`Receipt - ${invoiceNumber}`)
    expect(doc.querySelectorAll('script, img, b')).toHaveLength(0)
    expect(doc.head.children).toHaveLength(3) // meta, title, style
    expect(doc.body.innerHTML).toBe(RECEIPT)
  })

  it('prints the receipt 290 px wide whatever roll width it shows on screen', () => {
    const css = parsed(receiptPrintDocument('INV-1', RECEIPT)).querySelector('style')!.textContent!
    expect(css).toMatch(/#invoiceArea\s*\{[^}]*width:\s*290px;[^}]*max-width:\s*100%/)
    expect(css).not.toMatch(/58mm|220px/)
    expect(css).toMatch(/@page\s*\{\s*size:\s*auto;\s*margin:\s*0mm;/)
  })

  it('escapes every markup character', () => {
    expect(escapeHtml(`<a href="x">'&'</a>`)).toBe('&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;')
    expect(escapeHtml(null)).toBe('')
  })
})
