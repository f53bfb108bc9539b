// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { dispositionName, reportParams, unwrapReport } from './reportsService'
import { kindOf } from './reportKinds'
import { expenseRatio, reportCsvRows, reportView, rowSum, type report_row } from './reportView'

describe('unwrapping a reply', () => {
  it.each([
    [{ data: { summary: { net_sales: 1 }, sales: [] } }, { summary: { net_sales: 1 }, sales: [] }],
    [{ data: { customers: [] }, message: 'ok' }, { customers: [] }],
    [{ data: { net_sales: 5 } }, { net_sales: 5 }],
    [{ data: [{ id: 1 }], total: 3 }, { data: [{ id: 1 }], total: 3 }],
    [{ data: { unrelated: true }, branches: [] }, { data: { unrelated: true }, branches: [] }],
    [{ summary: {}, sales: [] }, { summary: {}, sales: [] }],
  ])('%j is read as %j', (body, expected) => {
    expect(unwrapReport(body)).toEqual(expected)
  })

  it.each([
    [undefined, 'sales'],
    ['reports', 'sales'],
    ['accounts', 'accounts'],
    [['branches'], 'branches'],
  ])('the tab %j opens the %s report', (tab, kind) => {
    expect(kindOf(tab)).toBe(kind)
  })

  it('names a branch only when one is chosen', () => {
    expect(reportParams({ preset: 'this_week', branch: 'all' })).toEqual({ preset: 'this_week' })
    expect(reportParams({ preset: 'today', branch: '2' })).toEqual({ preset: 'today', branch_id: '2' })
  })

  it.each([
    ['attachment; filename="sales-2026-07.csv"', 'sales-2026-07.csv'],
    ['attachment; filename=plain.csv', 'plain.csv'],
    ["attachment; filename*=UTF-8''Mart%20report.csv", 'Mart report.csv'],
    ['attachment; filename="../../etc/passwd"', 'passwd'],
    ['attachment', null],
    [undefined, null],
  ])('the file name of %j is %j', (header, name) => {
    expect(dispositionName(header)).toBe(name)
  })
})

const cells = (kind: Parameters<typeof reportView>[0], report: Record<string, unknown>, branches = 1) => {
  const view = reportView(kind, report, branches)
  return view.table!.rows.map((row) => view.table!.columns.map((c) => c.text(row)))
}

describe('each kind of report', () => {
  it('adds the Branch column only where more than one branch is listed', () => {
    const sales = { summary: {}, sales: [{ invoice_number: 'INV-1', date: '2026-07-15', branch_name: 'Tarsel Express', customer_name: 'Walk-in Customer', paid_amount: 10, due_amount: 0, total: 10 }] }
    for (const kind of ['sales', 'inventory', 'expenses', 'accounts'] as const) {
      const body = { ...sales, inventories: [{}], expenses: [{}], accounts: [{}] }
      expect(reportView(kind, body, 1).table!.columns.some((c) => c.label === 'Branch')).toBe(false)
      expect(reportView(kind, body, 2).table!.columns.some((c) => c.label === 'Branch')).toBe(true)
    }
    expect(cells('sales', sales, 2)[0]).toEqual(['INV-1', '2026-07-15', 'Tarsel Express', 'Walk-in Customer', 'PKR 10', 'PKR 0', 'PKR 10', 'completed'])
    expect(reportView('inventory', { summary: {}, inventories: [] }, 2).table!.title).toBe('Branch Inventory Stock Ledger')
  })

  it('sales: the total sales stand for gross and net when the summary lacks them; partial costing says so', () => {
    const view = reportView('sales', { total_sales: 5000, summary: { cogs_status: 'partial', gross_profit: 900 } }, 1)
    expect(view.cards.map((c) => c.value)).toEqual(['PKR 5,000', '–', 'PKR 5,000', 'Partial'])
    expect(reportView('sales', { sales: [] }, 1).cards).toEqual([])
  })

  it('inventory: stock at or below the minimum is red, above it green', () => {
    const view = reportView('inventory', { items: [{ quantity_on_hand: 5, minimum_stock: 5 }, { quantity_on_hand: 6, minimum_stock: 5 }, { product_name: 'x' }] }, 1)
    const column = view.table!.columns.find((c) => c.label === 'Stock On Hand')!
    expect(view.table!.rows.map((r) => column.tone!(r))).toEqual(['danger', 'success', undefined])
    expect(view.cards).toEqual([])
    expect(cells('inventory', { items: [{ product_name: 'Tea' }] })[0][2]).toBe('General')
  })

  it('customers and suppliers: sums of the rows stand in for a missing summary, and a missing count stays missing', () => {
    const customers = { customers: [{ name: 'Imran', total_purchased: 1000.1, sales_count: 3, outstanding: 400 }, { name: 'Nadia', sales_volume: 2000.2, outstanding_balance: 100 }] }
    expect(reportView('customers', customers, 1).cards.map((c) => c.value)).toEqual(['2', 'PKR 3,000.3', 'PKR 500', '–'])
    expect(cells('customers', customers).map((r) => [r[1], r[3]])).toEqual([['N/A', '3'], ['N/A', '–']])
    const suppliers = { suppliers: [{ name: 'Granmoor', total_purchased: 920000, total_paid: 810000, payable: 110000 }] }
    expect(reportView('suppliers', suppliers, 1).cards.map((c) => c.value)).toEqual(['1', 'PKR 920,000', 'PKR 810,000', 'PKR 110,000'])
    expect(cells('suppliers', suppliers)[0]).toEqual(['Granmoor', 'N/A', 'PKR 920,000', '–', 'PKR 810,000', 'PKR 110,000'])
  })

  it('expenses: the total card, the average ticket and the heading read the same total', () => {
    const listed = reportView('expenses', { expenses: [{ id: 1, amount: 100.1 }, { id: 2, amount: 200.2 }] }, 1)
    expect(listed.cards.map((c) => c.value)).toEqual(['PKR 300.3', '2', 'PKR 150', 'Reconciled'])
    expect(listed.table!.title).toBe('Posted Expenses Audit (Total: PKR 300.3)')
    const summed = reportView('expenses', { total_expenses: 900, expenses: [{ id: 7, amount: 100 }, { id: 8, amount: 200 }] }, 1)
    expect(summed.cards.map((c) => c.value)).toEqual(['PKR 900', '2', 'PKR 450', 'Reconciled'])
    expect(summed.table!.title).toBe('Posted Expenses Audit (Total: PKR 900)')
    expect(reportView('expenses', { total_expenses: 0, expenses: [] }, 1).cards[2].value).toBe('PKR 0')
    expect(cells('expenses', { expenses: [{ id: 531, amount: 5 }] })[0]).toEqual(['EXP-531', '–', 'Operations', 'N/A', 'Main Cash Register', 'PKR 5', 'posted'])
  })

  it('accounts: the cards are the sums of the rows', () => {
    const view = reportView('accounts', { accounts: [{ name: 'Cash', current_balance: 0.1, period_inflows: 10, period_outflows: 1 }, { name: 'Bank', current_balance: 0.2, period_inflows: 5, period_outflows: 2 }] }, 1)
    expect(view.cards.map((c) => c.value)).toEqual(['2', 'PKR 0.3', 'PKR 15', 'PKR 3'])
    expect(cells('accounts', { accounts: [{ name: 'Cash' }] })[0].at(-1)).toBe('active')
  })

  it.each([
    [{ net_sales: 1000, posted_expenses: 450 }, '45.0%', true],
    [{ net_sales: 1000, posted_expenses: 400 }, '40.0%', false],
    [{ net_sales: 1000, expenses: 400.01 }, '40.0%', true],
    [{ net_sales: 0, posted_expenses: 400 }, '0.0%', false],
    [{ net_sales: 3, posted_expenses: 1 }, '33.3%', false],
  ])('branches: %j has the expense ratio %s (high: %s)', (row, text, high) => {
    expect(expenseRatio(row)).toEqual({ text, high })
  })

  it('branches: a card per branch, and the matrix with the average basket and "N/A" for an unknown profit', () => {
    const view = reportView('branches', { branches: [{ branch_id: 2, branch_name: 'Tarsel Express', transaction_count: 3, net_sales: 1000, gross_profit: null, posted_expenses: 450, cash_balance: 8000 }] }, 3)
    expect(view.branchCards).toEqual([{ id: '2', name: 'Tarsel Express', transactions: '3 txns', netSales: 'PKR 1,000', grossProfit: 'N/A', expenses: 'PKR 450', cash: 'PKR 8,000' }])
    expect(cells('branches', { branches: view.table!.rows })[0]).toEqual(['Tarsel Express', 'PKR 1,000', '3', 'PKR 333', 'N/A', 'PKR 450', '45.0%', 'PKR 8,000'])
  })

  it('profitability: the statement shows the server\'s figures, a missing one as missing', () => {
    const view = reportView('profitability', { net_sales: 3477500, cogs: 2670500, discounts: 45000, gross_profit: 807000, expenses: 328450, net_profit: 478550, margin_percentage: '23.2', net_margin_percent: '13.76' }, 1)
    expect(view.cards.map((c) => [c.value, c.sub])).toEqual([
      ['PKR 3,477,500.00', 'Invoice Sales - Returns'],
      ['PKR 2,670,500.00', 'Historical Snapshot Cost'],
      ['PKR 328,450.00', 'Posted Store Overhead'],
      ['PKR 478,550.00', 'Net Margin: 13.76%'],
    ])
    const lines = view.statement!.lines
    expect(lines.map((l) => l.amount)).toEqual([
      '3,477,500.00', '- 45,000.00', '–', '3,477,500.00', '–', '3,477,500.00', '2,670,500.00', '–', '2,670,500.00', '807,000.00', '- 328,450.00', 'PKR 478,550.00',
    ])
    expect(lines[9].derivation).toBe('Net Commercial Sales - Net COGS (Gross Margin: 23.2%)')
    expect(view.statement!.basis).toBe('Accrual Basis')
    expect(reportView('profitability', { net_profit: -5 }, 1).cards[3].tone).toBe('red')
  })
})

describe('the CSV of the report shown', () => {
  it('writes the table\'s columns with every row, numbers as numbers', () => {
    const view = reportView('sales', { sales: Array.from({ length: 30 }, (_, i) => ({ invoice_number: `INV-${i}`, total: i + 0.5 })) }, 1)
    const rows = reportCsvRows(view)
    expect(rows).toHaveLength(31)
    expect(rows[0]).toEqual(['Invoice #', 'Date', 'Customer', 'Paid Amount', 'Due Amount', 'Total', 'Status'])
    expect(rows[30]).toEqual(['INV-29', '–', '–', '', '', 29.5, 'completed'])
  })

  it('writes the profit statement\'s lines', () => {
    const rows = reportCsvRows(reportView('profitability', { net_sales: 10 }, 1))
    expect(rows[0]).toEqual(['Financial Component', 'Calculation Derivation', 'Amount (PKR)'])
    expect(rows[1]).toEqual(['Gross Goods Sales', 'Sum of completed sale items before discounts', 10])
  })
})

describe('row sums', () => {
  it.each<[report_row[], number | null]>([
    [[], 0],
    [[{ amount: 0.1 }, { amount: 0.2 }], 0.3],
    [[{ other: 1 }], null],
    [[{ amount: '12.5' }, { amount: null }], 12.5],
  ])('%j adds up to %j', (rows, total) => {
    expect(rowSum(rows, 'amount')).toBe(total)
  })
})
