/**
 * The address of a stored product image. Paths under "storage/" live on the
 * media server; addresses and the bundled demo pictures are used as they are.
 */

/** The media server that serves uploaded product images under /storage/ (the back end's port 8000). */
export const MEDIA_ORIGIN = 'http://127.0.0.1:8000'
export const DEFAULT_PRODUCT_IMAGE = '/demo/products/prod_01.webp'

const AS_IS = ['http://', 'https://', 'data:', 'blob:', '/demo/']

export function resolveImageUrl(path: unknown): string {
  const image = typeof path === 'string' ? path.trim() : ''
  if (!image) return DEFAULT_PRODUCT_IMAGE
  if (AS_IS.some((prefix) => image.startsWith(prefix))) return image
  if (image.startsWith('/storage/')) return MEDIA_ORIGIN + image
  if (image.startsWith('storage/')) return `${MEDIA_ORIGIN}/${image}`
  if (image.startsWith('/')) return image
  return `${MEDIA_ORIGIN}/storage/${image}`
}
