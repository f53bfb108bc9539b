import { receiptPrintDocument } from './receiptPrintDocument'

/**
 * Prints the receipt alone through an invisible inline frame, so the thermal
 * printer gets the receipt and not the counter screen behind it. Without a
 * rendered receipt the page itself is printed (its print rules show only
 * the receipt when there is one).
 */

export const PRINT_DELAY_MS = 250
export const FRAME_LIFETIME_MS = 1500

export interface print_options {
  doc?: Document
  /**
   * Gives the keyboard back to the screen that printed. The frame takes the
   * focus to print, and once it has gone the focus falls to the page's body:
   * Escape and Tab would no longer reach that screen, and Tab would go on to
   * the page behind it. Called when the print dialog has closed and when the
   * frame goes, unless the focus has moved on by then.
   */
  keyboardBack?: () => void
}

export function printReceipt(receipt: HTMLElement | null, invoiceNumber: unknown, options: print_options = {}): void {
  const doc = options.doc ?? document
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

  const giveKeyboardBack = () => {
    const active = doc.activeElement
    if (active === null || active === frame || active === doc.body) options.keyboardBack?.()
  }
  setTimeout(() => {
    const frameView = frame.contentWindow
    try {
      // An engine whose print returns before its dialog has closed says when it has.
      frameView?.addEventListener('afterprint', giveKeyboardBack)
      frameView?.focus()
      frameView?.print()
    } finally {
      // The others return once the dialog has closed, printed or cancelled.
      giveKeyboardBack()
      setTimeout(() => {
        if (frame.isConnected) frame.remove()
        giveKeyboardBack()
      }, FRAME_LIFETIME_MS)
    }
  }, PRINT_DELAY_MS)
}
