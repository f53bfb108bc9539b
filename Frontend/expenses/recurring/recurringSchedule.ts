import { addDays, addMonthsClamped, isDayText, type DayText } from '@/common/localDay'
import { monthRange } from '@/common/localPeriod'

/**
 * When a recurring expense falls due next after being paid. A monthly or
 * yearly schedule keeps its day where the month has it and otherwise takes
 * the month's last day, so it never rolls into the next month and drifts.
 * The record carries only its next due date, so a date on a month's last day
 * is read as "the month's end": 31 January, then 28 (or 29) February, then
 * 31 March. Weekly adds 7 days and any other frequency 30.
 */

const monthEnd = (day: DayText): DayText => monthRange(day).to!

function addMonthsKeepingEnd(day: DayText, months: number): DayText {
  const next = addMonthsClamped(day, months)
  return day === monthEnd(day) ? monthEnd(next) : next
}

/** The next due date after `current` (today when the stored date names no day). */
export function nextDueDate(current: string | null | undefined, frequency: string | null | undefined, today: DayText): DayText {
  const from = isDayText(current) ? current : today
  switch (String(frequency ?? '').trim().toLowerCase()) {
    case 'monthly':
      return addMonthsKeepingEnd(from, 1)
    case 'weekly':
      return addDays(from, 7)
    case 'yearly':
      return addMonthsKeepingEnd(from, 12)
    default:
      return addDays(from, 30)
  }
}
