/**
 * CSV files written by the interface. Fields are quoted when they hold a
 * quote, a comma or a line break (quotes doubled). Text that a spreadsheet
 * would run as a formula (leading "=", "+", "-", "@", tab or carriage return)
 * is prefixed with "'" so that it opens as text. Numbers are written as
 * numbers. The file is a Blob behind an object address, so its size is not
 * limited the way a data address is.
 */

/** Text that a format wants enclosed in quotes whatever it holds. */
export interface CsvQuoted {
  readonly quoted: string
}

export type CsvValue = string | number | null | undefined | CsvQuoted

const FORMULA_START = /^[=+\-@\t\r]/

/** Text always written in quotes (a missing value as ""). */
export function quotedField(value: string | number | null | undefined): CsvQuoted {
  return { quoted: value === null || value === undefined ? '' : String(value) }
}

/** One field as written into the file. */
export function csvField(value: CsvValue): string {
  if (value === null || value === undefined) return ''
  if (typeof value === 'number') return Number.isFinite(value) ? String(value) : ''
  const raw = typeof value === 'object' ? value.quoted : value
  const text = FORMULA_START.test(raw) ? `'${raw}` : raw
  return typeof value === 'object' || /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text
}

/** Rows as CSV text, lines joined by `lineEnd` ("\n" unless a format asks for "\r\n"). */
export function csvText(rows: readonly (readonly CsvValue[])[], lineEnd = '\n'): string {
  const lines: string[] = new Array(rows.length)
  for (let i = 0; i < rows.length; i++) lines[i] = rows[i].map(csvField).join(',')
  return lines.join(lineEnd)
}

/** Saves a file through a download link; the object address is released afterwards. */
export function downloadBlob(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob)
  const link = document.createElement('a')
  link.href = url
  link.download = fileName
  link.rel = 'noopener'
  link.style.display = 'none'
  document.body.appendChild(link)
  link.click()
  link.remove()
  // Some engines read the address after click() returns: release it a moment later.
  setTimeout(() => URL.revokeObjectURL(url), 1000)
}

/** Writes rows to a CSV file and saves it. */
export function downloadCsv(rows: readonly (readonly CsvValue[])[], fileName: string, lineEnd = '\n'): void {
  downloadBlob(new Blob([csvText(rows, lineEnd)], { type: 'text/csv;charset=utf-8' }), fileName)
}
