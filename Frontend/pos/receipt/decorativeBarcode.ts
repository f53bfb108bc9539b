/**
 * A bar pattern drawn from an invoice number, so that each receipt looks
 * distinct at a glance. It follows no barcode symbology and is not meant to
 * be scanned.
 */

const FALLBACK_TEXT = '22738712'
const WIDTHS = [2, 1, 3, 1, 1, 2, 2, 3, 1, 2, 1, 3, 2, 1, 2, 1, 3, 1, 2, 2, 1, 3, 1, 2, 2, 1, 1, 3, 2, 1]
const BAR_HEIGHT = 42

// Geometry is kept in tenths so positions print exactly (4.2, not 4.199999999999999).
const BAR_UNIT = 14 // 1.4
const GAP_INNER = 18 // 1.8
const GAP_OUTER = 22 // 2.2
const MARGIN = 60 // 6

const tenths = (value: number) => String(value / 10)

export function barcodeSource(text: unknown): string {
  const kept = (typeof text === 'string' ? text : '').replace(/[^A-Za-z0-9]/g, '')
  return kept === '' ? FALLBACK_TEXT : kept
}

export function renderDecorativeBarcode(text?: string | null): string {
  const source = barcodeSource(text)
  const bars: string[] = []
  let x = MARGIN
  for (let i = 0; i < source.length; i++) {
    const code = source.charCodeAt(i)
    const runs: [number, number][] = [
      [WIDTHS[(code + i) % 30], GAP_INNER],
      [WIDTHS[(2 * code + i) % 30], GAP_INNER],
      [WIDTHS[(3 * code + i) % 30], GAP_OUTER],
    ]
    for (const [width, gap] of runs) {
      const w = width * BAR_UNIT
      bars.push(`<rect x="${tenths(x)}" y="0" width="${tenths(w)}" height="${BAR_HEIGHT}" fill="#000000"/>`)
      x += w + gap
    }
  }
  const viewWidth = tenths(x + MARGIN)
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${viewWidth} ${BAR_HEIGHT}" width="100%" height="38" preserveAspectRatio="none">` +
    bars.join('') +
    '</svg>'
  )
}
