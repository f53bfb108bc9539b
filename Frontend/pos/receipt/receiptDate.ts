import { monthDayYearClock } from '@/common/amountText'

/**
 * The receipt's date line, e.g. "Dec 5, 2026, 9:07 PM", in the device's time
 * zone. A missing or unreadable date prints the moment of printing instead,
 * so a receipt never shows "Invalid Date".
 */
function dateOf(value: unknown): Date | null {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value
  if (typeof value !== 'string' && typeof value !== 'number') return null
  if (typeof value === 'string' && value.trim() === '') return null
  const date = new Date(value)
  return Number.isNaN(date.getTime()) ? null : date
}

export function formatReceiptDate(value: unknown, now: () => Date = () => new Date()): string {
  // Recent ICU puts a narrow no-break space before AM/PM, which thermal printer fonts often lack.
  return monthDayYearClock(dateOf(value) ?? now()).replace(/[\u202f\u00a0]/g, ' ')
}
