/**
 * Turns a rendered element into a PNG. The renderer is loaded only when an
 * image is asked for, so the counter's first paint does not carry it; this
 * is the one place to change when the renderer is replaced.
 */

export const ELEMENT_IMAGE_OPTIONS = {
  scale: 2.5,
  backgroundColor: '#ffffff',
  useCORS: true,
  allowTaint: true,
  logging: false,
  scrollX: 0,
  scrollY: 0,
} as const

/** Longest wait for a copied style sheet; after it the copy is drawn as it is. */
const STYLE_SHEET_WAIT_MS = 5000

/**
 * The renderer draws a copy of the page in a frame of its own and measures
 * it as soon as that frame has loaded, which can be before the copied style
 * sheets have: the receipt would then be drawn unstyled and window-wide.
 */
export function styleSheetsLoaded(doc: Document, waitMs = STYLE_SHEET_WAIT_MS): Promise<void> {
  const pending = [...doc.querySelectorAll<HTMLLinkElement>('link[rel~="stylesheet"]')].filter((link) => !link.sheet)
  if (pending.length === 0) return Promise.resolve()
  const loads = pending.map(
    (link) =>
      new Promise<void>((resolve) => {
        link.addEventListener('load', () => resolve(), { once: true })
        link.addEventListener('error', () => resolve(), { once: true })
      }),
  )
  return Promise.race([Promise.all(loads).then(() => undefined), new Promise<void>((resolve) => setTimeout(resolve, waitMs))])
}

export async function renderElementCanvas(element: HTMLElement): Promise<HTMLCanvasElement> {
  const { default: html2canvas } = await import('html2canvas-pro')
  return html2canvas(element, { ...ELEMENT_IMAGE_OPTIONS, onclone: (copy: Document) => styleSheetsLoaded(copy) })
}

/** The canvas as PNG data, or null when the browser cannot encode it. */
export function canvasPng(canvas: HTMLCanvasElement): Promise<Blob | null> {
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png', 1))
}
