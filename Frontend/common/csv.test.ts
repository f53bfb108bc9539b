// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { csvField, csvText, quotedField } from './csv'

/** A small RFC 4180 reader, to read back what the writer wrote. */
function parseCsv(text: string): string[][] {
  const rows: string[][] = []
  let row: string[] = []
  let field = ''
  let quoted = false
  for (let i = 0; i < text.length; i++) {
    const c = text[i]
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"'
        i++
      } else if (c === '"') quoted = false
      else field += c
    } else if (c === '"') quoted = true
    else if (c === ',') {
      row.push(field)
      field = ''
    } else if (c === '\n' || c === '\r') {
      if (c === '\r' && text[i + 1] === '\n') i++
      row.push(field)
      rows.push(row)
      row = []
      field = ''
    } else field += c
  }
  row.push(field)
  rows.push(row)
  return rows
}

describe('CSV writer', () => {
  it.each([
    ['plain', 'plain'],
    ['a, b', '"a, b"'],
    ['say "hi"', '"say ""hi"""'],
    ['two\nlines', '"two\nlines"'],
    ['=SUM(A1:A3)', "'=SUM(A1:A3)"],
    ['+92 300', "'+92 300"],
    ['-5 discount', "'-5 discount"],
    ['@cmd', "'@cmd"],
    ['\tx', "'\tx"],
    ['=HYPERLINK("x","y")', `"'=HYPERLINK(""x"",""y"")"`],
    [1250.5, '1250.5'],
    [-20, '-20'],
    [Number.NaN, ''],
    [null, ''],
    [undefined, ''],
    [quotedField('plain'), '"plain"'],
    [quotedField(''), '""'],
    [quotedField(null), '""'],
    [quotedField('=1+1'), `"'=1+1"`],
    [quotedField('a "b"'), '"a ""b"""'],
  ])('%j is written as %s', (value, written) => {
    expect(csvField(value)).toBe(written)
  })

  it('reads back as the same text, formula-looking text kept as text', () => {
    const rows = [
      ['Date', 'Description', 'Amount'],
      ['2026-12-14', 'Tea, "special" #3\nsecond line', 450],
      ['2026-12-13', '=1+1', 12.5],
    ]
    const parsed = parseCsv(csvText(rows, '\r\n'))
    expect(parsed).toEqual([
      ['Date', 'Description', 'Amount'],
      ['2026-12-14', 'Tea, "special" #3\nsecond line', '450'],
      ['2026-12-13', "'=1+1", '12.5'],
    ])
  })
})
