/**
 * The expense records of the wire. Amounts are rupees and may arrive as
 * numbers or as decimal text; categories and branches travel by name.
 */

export type expense_id = number | string

export interface expense {
  id: expense_id
  description?: string | null
  amount?: number | string | null
  /** the category's name */
  category?: string | null
  /** the day of the expense, YYYY-MM-DD */
  date?: string | null
  /** "Cash", "Bank", "Card" or "Online" */
  method?: string | null
  /** the branch's name */
  branch?: string | null
  reference?: string | null
  notes?: string | null
  created_at?: string | null
  [field: string]: unknown
}

export interface expense_category {
  id: number | string
  name: string
}

export interface recurring_expense {
  id: expense_id
  /** becomes the posted expense's description */
  name: string
  category?: string | null
  amount?: number | string | null
  method?: string | null
  branch?: string | null
  /** "Monthly", "Weekly", "Yearly"; any other text is every 30 days */
  frequency?: string | null
  /** YYYY-MM-DD; written in this camel-case form on the wire too */
  nextDueDate?: string | null
  status?: string | null
  [field: string]: unknown
}
