import { decimal, decimalText, roundHalfUp, type Decimal } from './decimal'
import { amountOf, roundMoney } from './money'

/** Rupee figures as text, grouped the en-PK way (1,250). */

// One formatter for every figure: making one per call costs more than the formatting.
const EN_PK = new Intl.NumberFormat('en-PK', { maximumFractionDigits: 2 })
const GROUPING = new Intl.NumberFormat('en-PK')

/** Rupees as the counter shows them: en-PK digit grouping, no fixed decimals (1,250 or 399.5). */
export function rupees(value: unknown): string {
  const rounded = roundMoney(amountOf(value), 2)
  // A screen shows the same few hundred prices over and over (the counter's
  // cards on every search): formatting is what costs, so each text is kept.
  // Negative zero formats apart from zero, and is not kept.
  if (Object.is(rounded, -0)) return EN_PK.format(rounded)
  let text = RUPEE_TEXTS.get(rounded)
  if (text === undefined) {
    if (RUPEE_TEXTS.size >= RUPEE_TEXTS_KEPT) RUPEE_TEXTS.clear()
    text = EN_PK.format(rounded)
    RUPEE_TEXTS.set(rounded, text)
  }
  return text
}
const RUPEE_TEXTS = new Map<number, string>()
const RUPEE_TEXTS_KEPT = 5000

/** An exact decimal with en-PK digit grouping and only the decimals it needs ("12,500", "0.3", "1,234.125"). */
export function groupedAmount(value: number | Decimal): string {
  const exact = decimalText(decimal(value))
  const negative = exact.startsWith('-')
  const [whole, fraction = ''] = (negative ? exact.slice(1) : exact).split('.')
  const kept = fraction.replace(/0+$/, '')
  const text = GROUPING.format(BigInt(whole)) + (kept ? '.' + kept : '')
  return negative && text !== '0' ? '-' + text : text
}

const EN_US_GROUPING = new Intl.NumberFormat('en-US')

/** Exact decimal text ("-1234.50") with the formatter's grouping of its whole part ("-1,234.50"). */
function groupWhole(exact: string, grouping: Intl.NumberFormat): string {
  const negative = exact.startsWith('-')
  const [whole, fraction] = (negative ? exact.slice(1) : exact).split('.')
  const text = grouping.format(BigInt(whole)) + (fraction ? '.' + fraction : '')
  return negative && /[1-9]/.test(text) ? '-' + text : text
}

const usGrouped = (exact: string) => groupWhole(exact, EN_US_GROUPING)

/** An exact amount to exactly two decimals (halves up), with en-PK digit grouping ("1,250.00", "-0.50"). */
export function groupedMoney(value: number | Decimal): string {
  return groupWhole(decimalText(roundHalfUp(decimal(value), 2)), GROUPING)
}

/** An amount with en-US grouping and exactly two decimals, exact, halves up ("1,234.50"); 0 when not a number. */
export function usAmount(value: unknown): string {
  return usGrouped(decimalText(roundHalfUp(decimal(amountOf(value)), 2)))
}

/** A quantity with en-US grouping and 0 to 3 decimals, exact ("2.5", "1,200", "0.125"); 0 when not a number. */
export function usQuantity(value: unknown): string {
  return usGrouped(decimalText(roundHalfUp(decimal(amountOf(value)), 3)).replace(/0+$/, '').replace(/\.$/, ''))
}
