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
