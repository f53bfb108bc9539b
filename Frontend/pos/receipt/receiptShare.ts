import type { invoice } from '@/retail/types'
import type { ToastService } from '@/common/toast'
import { openExternal, type handover } from '@/common/externalAddress'
import { canvasPng, renderElementCanvas } from './elementImage'

/**
 * Shares the receipt as a PNG: through the share sheet where the device has
 * one that takes files, else copied to the clipboard, downloaded, and the
 * WhatsApp web client opened so the cashier can paste it into a chat. Inside
 * the desktop shell the web client opens in the user's browser, and the
 * cashier is told when no browser took it.
 */

export const WHATSAPP_WEB_URL = 'https://web.whatsapp.com/'
export const COPIED_TOAST_MS = 6000
export const COPIED_TOAST = 'Invoice image copied & downloaded! Paste (Ctrl+V) directly into WhatsApp.'

/** What the cashier is told when no browser took the web client; the image is on the clipboard (when it could be) and downloaded. */
export function webClientNotOpened(copied: boolean): string {
  return copied
    ? 'The invoice image was copied and downloaded, but WhatsApp could not be opened: no web browser took it. Open WhatsApp yourself and paste the image (Ctrl+V) into the chat.'
    : 'The invoice image was downloaded, but WhatsApp could not be opened: no web browser took it. Open WhatsApp yourself and attach the downloaded image to the chat.'
}

/** The invoice reference used in the file name and share texts ("INV" when the sale has no number). */
export function shareReference(invoiceNumber: unknown): string {
  return typeof invoiceNumber === 'string' && invoiceNumber !== '' ? invoiceNumber : 'INV'
}

export function receiptImageFileName(invoiceNumber: unknown): string {
  return `QIVO-Invoice-${shareReference(invoiceNumber).replace(/[^A-Za-z0-9]/g, '')}.png`
}

export interface share_request {
  invoice: invoice | null
  /** the rendered receipt */
  element: HTMLElement | null
  storeName: string
  toast: ToastService
  setBusy(busy: boolean): void
}

/** True unless the shell said that no browser took the address (a browser is only asked, and cannot say). */
const webClientShown = (outcome: handover) => outcome === 'opened' || outcome === 'asked'

type share_outcome = 'shared' | 'dismissed' | 'unavailable'

async function shareThroughSheet(file: File, storeName: string, reference: string): Promise<share_outcome> {
  const nav = globalThis.navigator as Navigator | undefined
  if (typeof nav?.share !== 'function' || typeof nav.canShare !== 'function' || !nav.canShare({ files: [file] })) {
    return 'unavailable'
  }
  try {
    await nav.share({
      files: [file],
      title: `${storeName} Invoice - ${reference}`,
      text: `Invoice from ${storeName} (${reference})`,
    })
    return 'shared'
  } catch (error) {
    if ((error as { name?: unknown } | null)?.name === 'AbortError') return 'dismissed'
    console.warn('Native share error, switching to clipboard/download fallback:', error)
    return 'unavailable'
  }
}

/** True when the image is on the clipboard. */
async function copyToClipboard(png: Blob): Promise<boolean> {
  const clipboard = globalThis.navigator?.clipboard
  if (typeof clipboard?.write !== 'function' || typeof globalThis.ClipboardItem !== 'function') return false
  try {
    await clipboard.write([new ClipboardItem({ 'image/png': png })])
    return true
  } catch (error) {
    console.warn('Clipboard write fallback error:', error)
    return false
  }
}

function download(png: Blob, fileName: string): void {
  const address = URL.createObjectURL(png)
  const link = document.createElement('a')
  link.href = address
  link.download = fileName
  link.style.display = 'none'
  document.body.appendChild(link)
  link.click()
  link.remove()
  // Revoked a little later: the download reads the data after the click returns.
  setTimeout(() => URL.revokeObjectURL(address), 10_000)
}

export async function shareReceiptImage(request: share_request): Promise<void> {
  const { invoice: sale, element, storeName, toast, setBusy } = request
  if (!sale) return
  if (!element) {
    toast.error('Invoice not found.')
    return
  }
  setBusy(true)
  toast.info('Generating invoice image for WhatsApp...')
  try {
    const canvas = await renderElementCanvas(element)
    const reference = shareReference(sale.invoiceNumber)
    const fileName = receiptImageFileName(sale.invoiceNumber)
    const png = await canvasPng(canvas)
    if (!png) {
      toast.error('Failed to generate invoice image.')
      return
    }
    const file = new File([png], fileName, { type: 'image/png' })
    const outcome = await shareThroughSheet(file, storeName, reference)
    if (outcome === 'shared') {
      toast.success('Invoice image shared to WhatsApp!')
      return
    }
    if (outcome === 'dismissed') return
    const copied = await copyToClipboard(png)
    download(png, fileName)
    if (webClientShown(await openExternal(WHATSAPP_WEB_URL, { newWindow: true }))) toast.success(COPIED_TOAST, { timeout: COPIED_TOAST_MS })
    else toast.warning(webClientNotOpened(copied), { timeout: COPIED_TOAST_MS })
  } catch (error) {
    console.error('Error generating WhatsApp image:', error)
    toast.error('Failed to generate invoice image.')
  } finally {
    setBusy(false)
  }
}
