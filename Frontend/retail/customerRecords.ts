/** Wire records of customers' credit ("khata") accounts. */

export type customer_type = 'regular' | 'wholesale' | 'business'
export type customer_status = 'active' | 'clear' | 'outstanding' | 'overdue'

/** A customer as the server sends it; the balance keys are aliases kept by different readers. */
export interface customer {
  id: number | string
  name: string
  phone?: string
  secondary_phone?: string | null
  email?: string
  address?: string
  type?: customer_type | string
  status?: customer_status | string
  credit_limit?: number
  creditLimit?: number
  opening_balance?: number
  current_balance?: number | string
  balance?: number | string
  outstanding?: number
  total_purchases?: number
  sales?: number
  received?: number
  total_paid?: number
  is_active?: number | boolean
  created_at?: string
  /** the moment of the customer's latest sale or payment, when the server tells it */
  last_transaction_at?: string
  [field: string]: unknown
}

/** Body of a payment on a customer's account, keys in the order the server expects them. */
export interface customer_payment_body {
  amount: number
  payment_method: string
  date: string
  notes: string
  branch_id?: number | string
}

/** A payment received on a customer's account. */
export interface customer_payment {
  id: number | string
  customer_id?: number | string
  customer_name?: string
  amount: number
  payment_method?: string
  date?: string
  created_at?: string
  notes?: string
  /** "voided" once reversed */
  status?: string
  reversal_reason?: string | null
  [field: string]: unknown
}

/** One line of a customer's account, oldest first. */
export interface ledger_entry {
  id: number | string
  payment_id?: number | string
  date: string
  created_at?: string
  type: 'Opening Balance' | 'Credit Sale' | 'Payment Received' | 'Payment Voided' | string
  reference?: string
  payment_method?: string
  debit: number
  credit: number
  status?: string
  notes?: string
  is_payment?: boolean
  running_balance: number
  [field: string]: unknown
}

/** Reply of the ledger request: the entries alone, or the account with its entries. */
export type customer_ledger =
  | ledger_entry[]
  | { customer: customer; outstanding: number; credit: number; ledger: ledger_entry[] }
