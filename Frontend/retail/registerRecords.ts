/** Wire records of cash-register sessions and financial accounts. */

export interface register_session {
  id: number | string
  status: 'open' | 'closed' | string
  opening_float?: number
  notes?: string
  opened_at?: string
  cashier_name?: string
  closing_cash_expected?: number | null
  closing_cash_counted?: number | null
  discrepancy?: number | null
  closed_at?: string | null
  [field: string]: unknown
}

/** Reply of the current-session request. */
export interface current_session_reply {
  session: register_session | null
  has_active_session: boolean
  status: 'open' | 'closed'
}

/** Reply of opening (status 201) and closing a session. */
export interface register_session_reply {
  session?: register_session | null
  message?: string
}

export interface open_register_body {
  branch_id?: number | string | null
  financial_account_id?: number | string | null
  opening_float?: number | string | null
  notes?: string | null
}

export interface close_register_body {
  session_id?: number | string | null
  closing_cash_counted?: number | string | null
  variance_reason?: string | null
  notes?: string | null
}

/** A cash drawer or bank account; the refund dialog reads `balance`, the supplier payment form `current_balance`. */
export interface financial_account {
  id: number | string
  name: string
  type: 'cash' | 'bank' | string
  balance?: number
  current_balance?: number
  is_default?: boolean
  is_active?: boolean
  [field: string]: unknown
}
