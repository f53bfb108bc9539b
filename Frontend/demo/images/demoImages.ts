import { seedBrands, seedCategories, seedProducts, DEFAULT_BRAND_IMAGE, DEFAULT_PRODUCT_IMAGE } from '../seed/catalogue'
import type { brand, category, product } from '../records'

/**
 * The pictures of the demo catalogue, drawn from the seed: a badge per
 * brand, an icon per category, and per product its category's shape in its
 * brand's colour with its short name and pack size. Each is a 200 x 200 SVG;
 * render-demo-images.mjs writes them under public/ and converts the ones the
 * seed names as .webp.
 */

export interface demo_image {
  /** the address the seed uses, e.g. "/demo/products/prod_31.webp" */
  path: string
  svg: string
}

const SIZE = 200
const FONT = "DejaVu Sans, Liberation Sans, sans-serif"

const BRAND_COLOURS: Record<string, string> = { GM: '#8b5e34', PT: '#1f6f50', OV: '#c98a00', BX: '#1e63b5' }

type Shape = 'sack' | 'bag' | 'cup' | 'carton' | 'bottle' | 'jar' | 'bar' | 'box'

/** Per category: its icon and the light tint products of it are drawn on. */
const CATEGORY_LOOK: Record<number, { shape: Shape; colour: string; tint: string }> = {
  1: { shape: 'sack', colour: '#b5894a', tint: '#f6eddc' },
  2: { shape: 'bag', colour: '#a9835a', tint: '#f7f1e6' },
  3: { shape: 'cup', colour: '#2e7d5b', tint: '#e5f3ec' },
  4: { shape: 'carton', colour: '#3a7bd5', tint: '#e8f0fb' },
  5: { shape: 'bottle', colour: '#d4a017', tint: '#fbf4dc' },
  6: { shape: 'jar', colour: '#c0392b', tint: '#fbe7e4' },
  7: { shape: 'bar', colour: '#b05fa8', tint: '#f7e8f5' },
  8: { shape: 'box', colour: '#1f8fa3', tint: '#e2f4f7' },
}

function escapeXml(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;')
}

/** The category's shape, filled, centred on (100, 78) within about 90 x 90. */
function shape(kind: Shape, fill: string): string {
  const s = `fill="${fill}"`
  const light = 'fill="#ffffff" fill-opacity="0.35"'
  switch (kind) {
    case 'sack':
      return `<path ${s} d="M70 40 Q100 28 130 40 L126 52 Q146 80 138 116 Q100 128 62 116 Q54 80 74 52 Z"/><path ${light} d="M74 52 L126 52 L124 60 L76 60 Z"/>`
    case 'bag':
      return `<path ${s} d="M64 44 L136 44 L142 122 L58 122 Z"/><path ${light} d="M64 44 L136 44 L134 56 L66 56 Z"/>`
    case 'cup':
      return `<path ${s} d="M60 50 L132 50 L124 118 Q96 126 68 118 Z"/><path ${s} d="M130 62 Q152 62 150 82 Q148 100 126 100 L127 92 Q140 92 141 82 Q142 70 129 70 Z"/><path ${light} d="M64 50 L128 50 L127 58 L65 58 Z"/>`
    case 'carton':
      return `<path ${s} d="M70 52 L100 34 L130 52 L130 122 L70 122 Z"/><path ${light} d="M70 52 L130 52 L130 64 L70 64 Z"/>`
    case 'bottle':
      return `<path ${s} d="M90 30 L110 30 L110 46 Q132 58 132 80 L132 122 L68 122 L68 80 Q68 58 90 46 Z"/><path ${light} d="M90 30 L110 30 L110 38 L90 38 Z"/>`
    case 'jar':
      return `<rect ${s} x="66" y="44" width="68" height="78" rx="14"/><rect ${s} x="72" y="32" width="56" height="16" rx="4"/><rect ${light} x="66" y="64" width="68" height="30"/>`
    case 'bar':
      return `<rect ${s} x="52" y="62" width="96" height="52" rx="22"/><circle ${light} cx="76" cy="48" r="9"/><circle ${light} cx="98" cy="40" r="6"/><circle ${light} cx="118" cy="50" r="7"/>`
    case 'box':
      return `<path ${s} d="M58 52 L100 38 L142 52 L142 120 L100 132 L58 120 Z"/><path ${light} d="M100 66 L142 52 L142 120 L100 132 Z"/>`
  }
}

function svg(body: string, background: string): string {
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${SIZE}" height="${SIZE}" viewBox="0 0 ${SIZE} ${SIZE}">` +
    `<rect width="${SIZE}" height="${SIZE}" rx="18" fill="${background}"/>${body}</svg>\n`
  )
}

function text(x: number, y: number, content: string, size: number, fill: string, weight = 700): string {
  return `<text x="${x}" y="${y}" text-anchor="middle" font-family="${FONT}" font-size="${size}" font-weight="${weight}" fill="${fill}">${escapeXml(content)}</text>`
}

/** Words wrapped into lines of at most `width` characters; the last line shortened with an ellipsis. */
export function wrapWords(words: string[], width: number, maxLines: number): string[] {
  const lines: string[] = []
  for (const word of words) {
    const last = lines[lines.length - 1]
    if (last !== undefined && (last + ' ' + word).length <= width) lines[lines.length - 1] = last + ' ' + word
    else lines.push(word)
  }
  if (lines.length <= maxLines) return lines
  const kept = lines.slice(0, maxLines)
  kept[maxLines - 1] = kept[maxLines - 1].slice(0, width - 1) + '…'
  return kept
}

/** The product's name without its brand word and pack size: "Super Basmati Rice". */
export function shortName(p: Pick<product, 'name'>): string {
  return p.name
    .replace(/^\S+\s/, '')
    .replace(/\s\d+(\.\d+)?\s?(kg|g|ml|litre|l)\b.*$/i, '')
    .trim()
}

/** The pack size written in the name: "450g" is "450 g", "1 Litre" "1 L". */
export function packSize(p: Pick<product, 'name'>): string {
  const match = /\s(\d+(?:\.\d+)?)\s?(kg|g|ml|litre|l)\b/i.exec(p.name)
  if (!match) return ''
  const unit = match[2].toLowerCase()
  return `${match[1]} ${unit === 'litre' || unit === 'l' ? 'L' : unit}`
}

function brandCode(b: Pick<brand, 'code'>): string {
  return String(b.code ?? '')
}

export function brandImage(b: brand): string {
  const colour = BRAND_COLOURS[brandCode(b)] ?? '#555555'
  const word = b.name.split(' ')[0]
  return svg(
    `<circle cx="100" cy="84" r="56" fill="#ffffff" fill-opacity="0.18"/>` +
      text(100, 104, brandCode(b), 56, '#ffffff', 800) +
      text(100, 172, word.toUpperCase(), 20, '#ffffff'),
    colour,
  )
}

export function categoryImage(c: category): string {
  const look = CATEGORY_LOOK[Number(c.id)]
  const lines = wrapWords(c.name.split(' '), 18, 2)
  return svg(shape(look.shape, look.colour) + lines.map((line, i) => text(100, 156 + i * 22, line, 17, '#1d2a33')).join(''), look.tint)
}

export function productImage(p: product): string {
  const look = CATEGORY_LOOK[Number(p.category_id)]
  const brandRecord = seedBrands.find((b) => b.id === p.brand_id)
  const colour = BRAND_COLOURS[brandRecord ? brandCode(brandRecord) : ''] ?? look.colour
  const lines = wrapWords(shortName(p).split(' '), 17, 2)
  const size = packSize(p)
  return svg(
    shape(look.shape, colour) +
      (size ? text(100, 100, size, 17, '#ffffff', 800) : '') +
      lines.map((line, i) => text(100, 158 + i * 21, line, 16, '#1d2a33')).join(''),
    look.tint,
  )
}

function newBrandImage(): string {
  return svg(`<circle cx="100" cy="84" r="56" fill="#ffffff" fill-opacity="0.25"/>` + text(100, 108, '+', 72, '#ffffff', 800) + text(100, 172, 'BRAND', 20, '#ffffff'), '#7a8793')
}

const svgPath = (path: string) => path.replace(/\.webp$/, '.svg')

/** Every picture the seed names (as .svg sources), plus the two default pictures. */
export function demoImageSet(): demo_image[] {
  const images: demo_image[] = [
    ...seedBrands.map((b) => ({ path: svgPath(b.image), svg: brandImage(b) })),
    ...seedCategories.map((c) => ({ path: svgPath(c.image), svg: categoryImage(c) })),
    ...seedProducts.map((p) => ({ path: svgPath(p.image), svg: productImage(p) })),
    { path: DEFAULT_BRAND_IMAGE, svg: newBrandImage() },
  ]
  // The default product picture is product 1's drawing, already among the products.
  if (!images.some((image) => image.path === DEFAULT_PRODUCT_IMAGE)) throw new Error(`${DEFAULT_PRODUCT_IMAGE} is not drawn`)
  return images
}

/** The image addresses the seed records name: what must exist under public/. */
export function seedImagePaths(): string[] {
  return [...seedBrands.map((b) => b.image), ...seedCategories.map((c) => c.image), ...seedProducts.map((p) => p.image), DEFAULT_PRODUCT_IMAGE, DEFAULT_BRAND_IMAGE]
}
