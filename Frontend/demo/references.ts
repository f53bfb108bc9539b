import { textOr } from './values'

/**
 * The references the shop reads on its documents. A sandbox id
 * ("demo_exp_1797329783619") is the sandbox's own key and is never shown as
 * a reference: a record keeps the reference the user saw or typed, and one
 * without gets a number of the kind the shop's documents carry.
 */

/** The number a sandbox id ends with ("demo_exp_512" -> "512"). */
export function idNumber(id: unknown): string {
  const text = String(id ?? '')
  const cut = text.lastIndexOf('_')
  return cut >= 0 ? text.slice(cut + 1) : text
}

/** An expense's reference: the one it was saved with, else "EXP-" and the last five digits of its number, as the expense form proposes them. */
export function expenseReference(record: { id: unknown; reference?: unknown }): string {
  const saved = textOr(record.reference, '').trim()
  return saved || `EXP-${idNumber(record.id).slice(-5)}`
}

/** A khata payment's receipt number, made like a sale's invoice number: "RCV-", the year and month it was received, the last four digits of its number. */
export function paymentReference(record: { id: unknown; date?: unknown; created_at?: unknown; reference?: unknown }): string {
  const saved = textOr(record.reference, '').trim()
  if (saved) return saved
  const day = textOr(record.date, '') || textOr(record.created_at, '')
  const month = /^\d{4}-\d{2}/.test(day) ? day.slice(0, 4) + day.slice(5, 7) : ''
  const number = idNumber(record.id).slice(-4).padStart(4, '0')
  return month ? `RCV-${month}-${number}` : `RCV-${number}`
}
