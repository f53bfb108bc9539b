import { describe, expect, it } from 'vitest'
import { renderDecorativeBarcode } from './decorativeBarcode'

function parse(svg: string) {
  const root = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement
  const bars = [...root.querySelectorAll('rect')].map((r) => [r.getAttribute('x'), r.getAttribute('width')])
  return { root, bars, rects: [...root.querySelectorAll('rect')] }
}

describe('renderDecorativeBarcode', () => {
  // Worked by hand from the width table: "A" is 65, "1" is 49.
  it.each([
    ['A', [['6', '2.8'], ['10.6', '1.4'], ['13.8', '1.4']], '0 0 23.4 42'],
    ['A1', [['6', '2.8'], ['10.6', '1.4'], ['13.8', '1.4'], ['17.4', '1.4'], ['20.6', '2.8'], ['25.2', '2.8']], '0 0 36.2 42'],
  ])('draws %s with exact bar positions and widths', (text, bars, viewBox) => {
    const svg = parse(renderDecorativeBarcode(text))
    expect(svg.bars).toEqual(bars)
    expect(svg.root.getAttribute('viewBox')).toBe(viewBox)
  })

  it('is an SVG of the agreed frame, black bars 42 high from the top', () => {
    const { root, rects } = parse(renderDecorativeBarcode('INV-00000042'))
    expect(root.tagName).toBe('svg')
    expect(root.getAttribute('width')).toBe('100%')
    expect(root.getAttribute('height')).toBe('38')
    expect(root.getAttribute('preserveAspectRatio')).toBe('none')
    expect(rects).toHaveLength(3 * 'INV00000042'.length)
    for (const rect of rects) {
      expect([rect.getAttribute('y'), rect.getAttribute('height'), rect.getAttribute('fill')]).toEqual(['0', '42', '#000000'])
    }
  })

  it('never prints float residue in its geometry', () => {
    const svg = renderDecorativeBarcode('INV-OFFLINE-987654zZ')
    for (const n of svg.match(/-?\d+(\.\d+)?/g) ?? []) expect(n).toMatch(/^\d+(\.\d)?$/)
  })

  it.each([
    ['the hyphen of an online number', 'INV-00001234', 'INV00001234'],
    ['spaces and signs', ' #A/b c! ', 'Abc'],
    ['markup', '<script>"x"</script>', 'scriptxscript'],
  ])('ignores %s', (_case, text, same) => {
    expect(renderDecorativeBarcode(text)).toBe(renderDecorativeBarcode(same))
  })

  it.each([[undefined], [null], [''], ['---'], ['ÄÖ']])('draws the sample pattern for %j', (text) => {
    expect(renderDecorativeBarcode(text as string | null | undefined)).toBe(renderDecorativeBarcode('22738712'))
  })

  it('draws different invoices differently', () => {
    expect(renderDecorativeBarcode('INV-00000001')).not.toBe(renderDecorativeBarcode('INV-00000002'))
  })
})
