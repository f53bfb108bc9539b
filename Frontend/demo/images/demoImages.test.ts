import { describe, expect, it } from 'vitest'
import { readFileSync } from 'node:fs'
import { fileURLToPath } from 'node:url'
import { dirname, join } from 'node:path'
import { demoImageSet, packSize, seedImagePaths, shortName } from './demoImages'
import { seedProducts } from '../seed/catalogue'

const PUBLIC = join(dirname(fileURLToPath(import.meta.url)), '../../public')
const file = (path: string) => readFileSync(PUBLIC + path)

/** A WebP file: a RIFF container whose length matches the file, of type WEBP, with an image chunk. */
function isWebp(bytes: Buffer): boolean {
  return (
    bytes.toString('ascii', 0, 4) === 'RIFF' &&
    bytes.readUInt32LE(4) + 8 === bytes.length &&
    bytes.toString('ascii', 8, 12) === 'WEBP' &&
    ['VP8 ', 'VP8L', 'VP8X'].includes(bytes.toString('ascii', 12, 16))
  )
}

function svgRoot(bytes: Buffer): Element {
  const doc = new DOMParser().parseFromString(bytes.toString('utf8'), 'image/svg+xml')
  expect(doc.getElementsByTagName('parsererror')).toHaveLength(0)
  return doc.documentElement
}

describe('demo pictures', () => {
  it.each(seedImagePaths())('%s exists and is a real picture', (path) => {
    const bytes = file(path)
    if (path.endsWith('.webp')) expect(isWebp(bytes)).toBe(true)
    else expect([svgRoot(bytes).tagName, svgRoot(bytes).getAttribute('width')]).toEqual(['svg', '200'])
    expect(bytes.length).toBeLessThan(12_000)
  })

  it('are drawn from the current seed (the committed drawings are not stale)', () => {
    for (const image of demoImageSet()) expect(file(image.path).toString('utf8'), image.path).toBe(image.svg)
  })

  it('show each product on the picture its record names, whatever its id', () => {
    const product19 = seedProducts.find((p) => p.id === 19)!
    expect(product19.image).toBe('/demo/products/prod_31.webp')
    const drawing = file('/demo/products/prod_31.svg').toString('utf8')
    expect(drawing).toContain('Special Bombay')
    expect(drawing).toContain('50 g')
  })

  it.each([
    ['Granmoor Kainat 1121 Sella Rice 1 kg', 'Kainat 1121 Sella Rice', '1 kg'],
    ['Pelaro Gold Danedar Tea 450g', 'Gold Danedar Tea', '450 g'],
    ['Ovanti Pure UHT Full Cream Milk 1 Litre', 'Pure UHT Full Cream Milk', '1 L'],
    ['Ovanti Premium Banaspati Ghee 1 kg Pouch', 'Premium Banaspati Ghee', '1 kg'],
    ['Brixel Lemon Power Dishwash Liquid 500ml', 'Lemon Power Dishwash Liquid', '500 ml'],
  ])('label %s as %s, %s', (name, short, size) => {
    expect([shortName({ name }), packSize({ name })]).toEqual([short, size])
  })
})
