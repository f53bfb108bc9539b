/**
 * A picture the user chooses to upload (a product image, a brand logo): it
 * must be an image file of at most 5 MB; it is previewed as a data address.
 */

export const MAX_IMAGE_BYTES = 5 * 1024 * 1024

export const NOT_AN_IMAGE = 'The chosen file is not an image. Choose a PNG, JPG, WebP or GIF picture.'
export const IMAGE_TOO_LARGE = 'The chosen picture is larger than 5 MB. Choose a smaller one.'

/** Why the file cannot be used, or null when it can. */
export function imageFileProblem(file: Pick<File, 'type' | 'size'>): string | null {
  if (!/^image\//i.test(file.type ?? '')) return NOT_AN_IMAGE
  if (file.size > MAX_IMAGE_BYTES) return IMAGE_TOO_LARGE
  return null
}

/** The file's content as a data address, for a preview. */
export function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader()
    reader.onload = () => resolve(String(reader.result ?? ''))
    reader.onerror = () => reject(reader.error ?? new Error('The file could not be read.'))
    reader.readAsDataURL(file)
  })
}
