import { amountOf, roundMoney } from '@/common/money'

/** Rupees as the counter shows them: en-PK digit grouping, no fixed decimals (1,250 or 399.5). */
export function rupees(value: unknown): string {
  return roundMoney(amountOf(value), 2).toLocaleString('en-PK', { maximumFractionDigits: 2 })
}
