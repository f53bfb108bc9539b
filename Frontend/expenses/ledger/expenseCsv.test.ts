import { afterEach, describe, expect, it, vi } from 'vitest'
import { parse } from 'csv-parse/sync'
import type { expense } from '../expenseRecords'
import { exportExpensesCsv, expenseCsvFileName } from './expenseCsv'

/** The file the export hands to the browser: its name and its text. */
async function exported(expenses: expense[], today = '2026-12-14'): Promise<{ name: string; text: string; type: string }> {
  let blob: Blob | undefined
  let name = ''
  vi.spyOn(URL, 'createObjectURL').mockImplementation((b) => ((blob = b as Blob), 'blob:expenses'))
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined)
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    name = this.download
  })
  exportExpensesCsv(expenses, today)
  return { name, text: await blob!.text(), type: blob!.type }
}

afterEach(() => vi.restoreAllMocks())

describe('the expense export', () => {
  const tricky: expense[] = [
    { id: 7, date: '2026-12-14', reference: 'REC-1', category: 'Tea, snacks', description: 'Said "thanks" #2', amount: 1250.5, method: 'Cash' },
    { id: 8, date: '2026-12-13', reference: null, category: 'Utilities', description: 'Line one\nline two', amount: '340.75', method: 'Bank' },
    { id: 9, date: '2026-12-12', reference: '=HYPERLINK("http://x","y")', category: '+92 rent', description: '-5 discount', amount: '=1+1', method: '@cmd' },
    { id: 10, date: null, category: null, description: 'Nothing else', amount: null, method: null },
  ]

  it('reads back with a CSV parser field for field, formula-looking text kept as text', async () => {
    const { text } = await exported(tricky)
    expect(parse(text, { relax_column_count: false })).toEqual([
      ['Date', 'Ref', 'Category', 'Description', 'Amount', 'Method'],
      ['2026-12-14', 'REC-1', 'Tea, snacks', 'Said "thanks" #2', '1250.5', 'Cash'],
      ['2026-12-13', 'EXP-8', 'Utilities', 'Line one\nline two', '340.75', 'Bank'],
      ['2026-12-12', `'=HYPERLINK("http://x","y")`, "'+92 rent", "'-5 discount", '', "'@cmd"],
      ['', 'EXP-10', '', 'Nothing else', '', ''],
    ])
  })

  it('quotes every field but the amount, joins lines with a line feed, ends without one and has no byte-order mark', async () => {
    const { text, type } = await exported(tricky.slice(0, 1))
    expect(text).toBe('Date,Ref,Category,Description,Amount,Method\n"2026-12-14","REC-1","Tea, snacks","Said ""thanks"" #2",1250.5,"Cash"')
    expect(type).toBe('text/csv;charset=utf-8')
  })

  it('is named after the shop’s day and holds every expense it is given', async () => {
    const many = Array.from({ length: 25 }, (_, i) => ({ id: i, date: '2026-12-01', description: `E${i}`, amount: i, category: 'Tea', method: 'Cash' }))
    const { name, text } = await exported(many, '2027-01-01')
    expect(name).toBe('QIVO_Expenses_2027-01-01.csv')
    expect(parse(text)).toHaveLength(26)
    expect(expenseCsvFileName('2026-12-14')).toBe('QIVO_Expenses_2026-12-14.csv')
  })
})
