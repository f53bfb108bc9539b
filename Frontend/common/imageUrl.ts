/**
 * The address of a stored image (products, categories, brands). Paths under
 * "storage/" live on the media server; addresses and the bundled demo
 * pictures are used as they are. Only web addresses, inline images, object
 * addresses and paths on this origin are ever loaded: a protocol-relative
 * "//host/…" or any other scheme would fetch from wherever a stored record
 * says, so those fall back to the default picture.
 */

/** The media server that serves uploaded images under /storage/ (the back end's port 8000). */
export const MEDIA_ORIGIN = 'http://127.0.0.1:8000'
export const DEFAULT_PRODUCT_IMAGE = '/demo/products/prod_01.webp'

const AS_IS = ['http://', 'https://', 'data:image/', 'blob:', '/demo/']
const SCHEME = /^[a-z][a-z0-9+.-]*:/i

/** The address to load for a stored image path, or null when there is none or it is refused. */
export function imageAddress(path: unknown): string | null {
  const image = typeof path === 'string' ? path.trim() : ''
  if (!image) return null
  const lower = image.toLowerCase()
  if (AS_IS.some((prefix) => lower.startsWith(prefix))) return image
  // "//host", "/\host" and "\\host" all leave this origin.
  if (/^[/\\]{2}/.test(image)) return null
  if (SCHEME.test(image)) return null
  if (image.startsWith('/storage/')) return MEDIA_ORIGIN + image
  if (image.startsWith('storage/')) return `${MEDIA_ORIGIN}/${image}`
  if (image.startsWith('/')) return image
  return `${MEDIA_ORIGIN}/storage/${image}`
}

/** A product picture's address; the default picture when the product has none or it is refused. */
export function resolveImageUrl(path: unknown): string {
  return imageAddress(path) ?? DEFAULT_PRODUCT_IMAGE
}
