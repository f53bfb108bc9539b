import { decimal, decimalText, type Decimal } from './decimal'
import { amountOf, roundMoney } from './money'

/** Rupee figures as text, grouped the en-PK way (1,250). */

// One formatter for every figure: making one per call costs more than the formatting.
const EN_PK = new Intl.NumberFormat('en-PK', { maximumFractionDigits: 2 })
const GROUPING = new Intl.NumberFormat('en-PK')

/** Rupees as the counter shows them: en-PK digit grouping, no fixed decimals (1,250 or 399.5). */
export function rupees(value: unknown): string {
  return EN_PK.format(roundMoney(amountOf(value), 2))
}

/** An exact decimal with en-PK digit grouping and only the decimals it needs ("12,500", "0.3", "1,234.125"). */
export function groupedAmount(value: number | Decimal): string {
  const exact = decimalText(decimal(value))
  const negative = exact.startsWith('-')
  const [whole, fraction = ''] = (negative ? exact.slice(1) : exact).split('.')
  const kept = fraction.replace(/0+$/, '')
  const text = GROUPING.format(BigInt(whole)) + (kept ? '.' + kept : '')
  return negative && text !== '0' ? '-' + text : text
}
