/** Reads the text fields of a multipart/form-data body (files are kept as their raw text). */
export function parseMultipart(raw: Buffer, contentType: string): Record<string, string> {
  const match = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType)
  if (!match) return {}
  const boundary = `--${match[1] ?? match[2]}`
  const fields: Record<string, string> = {}
  for (const part of raw.toString('utf8').split(boundary)) {
    const headerEnd = part.indexOf('\r\n\r\n')
    if (headerEnd < 0) continue
    const head = part.slice(0, headerEnd)
    const name = /name="([^"]*)"/i.exec(head)?.[1]
    if (name === undefined) continue
    fields[name] = part.slice(headerEnd + 4).replace(/\r\n$/, '')
  }
  return fields
}

export interface MultipartFile {
  field: string
  filename: string
  contentType: string
  bytes: Buffer
}

/** The file parts of a multipart/form-data body, bytes intact. */
export function parseMultipartFiles(raw: Buffer, contentType: string): MultipartFile[] {
  const match = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType)
  if (!match) return []
  const boundary = Buffer.from(`--${match[1] ?? match[2]}`)
  const files: MultipartFile[] = []
  let at = raw.indexOf(boundary)
  while (at >= 0) {
    const next = raw.indexOf(boundary, at + boundary.length)
    if (next < 0) break
    const part = raw.subarray(at + boundary.length, next)
    const headerEnd = part.indexOf('\r\n\r\n')
    if (headerEnd >= 0) {
      const head = part.subarray(0, headerEnd).toString('utf8')
      const field = /name="([^"]*)"/i.exec(head)?.[1]
      const filename = /filename="([^"]*)"/i.exec(head)?.[1]
      if (field !== undefined && filename !== undefined) {
        const type = /content-type:\s*([^\r\n]+)/i.exec(head)?.[1]?.trim() ?? 'application/octet-stream'
        // The part ends with the line break that precedes the next boundary.
        files.push({ field, filename, contentType: type, bytes: part.subarray(headerEnd + 4, part.length - 2) })
      }
    }
    at = next
  }
  return files
}
