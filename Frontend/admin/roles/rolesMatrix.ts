/**
 * The roles page's fixed content: what the everyday roles may do, module by
 * module. It explains; it decides nothing (the permission check, the guard
 * and the server do). The branch manager appears only in a multi-branch
 * business.
 */

export type cell_status = 'success' | 'warning' | 'danger'

export interface matrix_cell {
  status: cell_status
  text: string
  /** a second line; red for a refusal, grey otherwise */
  note?: { text: string; tone: 'red' | 'grey' }
}

export type role_key = 'owner' | 'manager' | 'sales'

export interface matrix_row {
  module: string
  icon: string
  cells: Record<role_key, matrix_cell>
}

export interface role_column {
  key: role_key
  title: string
  line: string
  pill: string
}

const FULL: matrix_cell = { status: 'success', text: 'Full Access' }
const red = (text: string) => ({ text, tone: 'red' as const })

export const MATRIX_ROWS: readonly matrix_row[] = [
  { module: 'Dashboard', icon: 'bi-grid-1x2', cells: { owner: FULL, manager: FULL, sales: { status: 'success', text: 'View Only' } } },
  {
    module: 'Sales & POS',
    icon: 'bi-cart3',
    cells: {
      owner: FULL,
      manager: { status: 'success', text: 'View, Create, Edit, Returns', note: red('Delete Disabled') },
      sales: { status: 'success', text: 'Create Transactions (POS)', note: red('Edit/Delete Disabled') },
    },
  },
  {
    module: 'Returns',
    icon: 'bi-arrow-counterclockwise',
    cells: { owner: FULL, manager: { status: 'success', text: 'Process Returns' }, sales: { status: 'success', text: 'Process Returns (POS Only)' } },
  },
  {
    module: 'Customers',
    icon: 'bi-people',
    cells: {
      owner: FULL,
      manager: { status: 'success', text: 'Full Access', note: { text: '(View, Add, Edit, Delete)', tone: 'grey' } },
      sales: { status: 'success', text: 'View Only' },
    },
  },
  {
    module: 'Inventory',
    icon: 'bi-box-seam',
    cells: {
      owner: FULL,
      manager: { status: 'success', text: 'View & Edit Products', note: red('Receive Shipments Disabled') },
      sales: { status: 'success', text: 'View Stock Levels Only' },
    },
  },
  {
    module: 'Purchases',
    icon: 'bi-bag',
    cells: { owner: FULL, manager: { status: 'warning', text: 'View Purchases', note: red('Create Disabled') }, sales: { status: 'danger', text: 'No Access' } },
  },
  {
    module: 'Suppliers',
    icon: 'bi-truck',
    cells: { owner: FULL, manager: { status: 'success', text: 'View Suppliers' }, sales: { status: 'danger', text: 'No Access' } },
  },
  {
    module: 'Expenses',
    icon: 'bi-wallet2',
    cells: { owner: FULL, manager: { status: 'warning', text: 'View Expenses', note: red('Create/Edit Disabled') }, sales: { status: 'danger', text: 'No Access' } },
  },
  {
    module: 'Reports',
    icon: 'bi-bar-chart',
    cells: { owner: FULL, manager: { status: 'success', text: 'View Reports' }, sales: { status: 'success', text: 'View Sales Reports Only' } },
  },
  {
    module: 'Users & Roles',
    icon: 'bi-person-badge',
    cells: { owner: FULL, manager: { status: 'danger', text: 'No Access' }, sales: { status: 'danger', text: 'No Access' } },
  },
]

const COLUMNS: Record<role_key, role_column> = {
  owner: { key: 'owner', title: 'BUSINESS OWNER', line: 'Full Business Control', pill: 'Business Owner (Full Control)' },
  manager: { key: 'manager', title: 'BRANCH MANAGER', line: 'Branch Operational Access', pill: 'Branch Manager (Operational Access)' },
  sales: { key: 'sales', title: 'SALESPERSON', line: 'POS & Counter Sales', pill: 'Salesperson (POS & Counter)' },
}

/** The role columns (and pills) of the business's shape, in order. */
export function roleColumns(multiBranch: boolean): role_column[] {
  return multiBranch ? [COLUMNS.owner, COLUMNS.manager, COLUMNS.sales] : [COLUMNS.owner, COLUMNS.sales]
}

/** The mark of a cell; the owner's cells are always marked as granted. */
export function cellMark(role: role_key, cell: matrix_cell): cell_status {
  return role === 'owner' ? 'success' : cell.status
}

export interface guide_card {
  key: role_key
  title: string
  lines: string[]
}

export function guideCards(multiBranch: boolean): guide_card[] {
  const cards: guide_card[] = [
    {
      key: 'owner',
      title: 'BUSINESS OWNER – Full Governance',
      lines: [
        `Complete authority over business settings, users, ${multiBranch ? 'and branches' : 'and operations'}`,
        'Manage staff accounts, assign roles, and configure system rules',
        'View all financial accounts, full audit logs, and business reports',
        'Protected by Last Owner safety guarantees',
      ],
    },
  ]
  if (multiBranch) {
    cards.push({
      key: 'manager',
      title: 'BRANCH MANAGER – Branch Operations',
      lines: [
        'Handle daily operations for the assigned branch',
        'Sales, returns, customer khata, and branch inventory access',
        'Branch-scoped expenses and assigned drawer settlements',
        'Cannot modify business settings, user roles, or view central security logs',
      ],
    })
  }
  cards.push({
    key: 'sales',
    title: 'SALESPERSON – POS & Counter',
    lines: [
      'Perform counter sales and POS barcode scanning',
      'View customer khata and check stock availability',
      'No access to business settings, audit center, or user management',
      'Focused strictly on counter transactions and customer receipts',
    ],
  })
  return cards
}

export function governanceBanner(multiBranch: boolean): string {
  return (
    'QIVO role-based governance enforces business boundaries, ' +
    (multiBranch ? 'branch-isolated operations, ' : '') +
    'and immutable audit logs. ' +
    (multiBranch
      ? 'Business Owner governs policy, Branch Manager directs local operations, and Salesperson handles counter transactions.'
      : 'Business Owner governs policy and operations, and Salesperson handles counter transactions.')
  )
}
