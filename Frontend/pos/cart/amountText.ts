import { amountOf, roundMoney } from '@/common/money'

// One formatter for every figure: making one per call costs more than the formatting.
const EN_PK = new Intl.NumberFormat('en-PK', { maximumFractionDigits: 2 })

/** Rupees as the counter shows them: en-PK digit grouping, no fixed decimals (1,250 or 399.5). */
export function rupees(value: unknown): string {
  return EN_PK.format(roundMoney(amountOf(value), 2))
}
