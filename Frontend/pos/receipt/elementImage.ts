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

export async function renderElementCanvas(element: HTMLElement): Promise<HTMLCanvasElement> {
  const { default: html2canvas } = await import('html2canvas-pro')
  return html2canvas(element, { ...ELEMENT_IMAGE_OPTIONS })
}

/** The canvas as PNG data, or null when the browser cannot encode it. */
export function canvasPng(canvas: HTMLCanvasElement): Promise<Blob | null> {
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png', 1))
}
