import { isDayText, localDayText } from '@/common/localDay'
import type { PeriodOption } from '@/common/ui/PeriodSelect.vue'
import { OWNER } from './dashboardRecord'

/** The dashboard's periods and the query a choice of period and branch sends. */

export const DASHBOARD_PERIODS: readonly PeriodOption[] = [
  { value: 'today', label: 'Today' },
  { value: 'yesterday', label: 'Yesterday' },
  { value: 'last_7_days', label: 'Last 7 Days' },
  { value: 'this_month', label: 'This Month' },
  { value: 'last_month', label: 'Last Month' },
  { value: 'last_30_days', label: 'Last 30 Days' },
  { value: 'custom', label: 'Custom Range...' },
]

export const DEFAULT_PERIOD = 'this_month'

export interface dashboard_choice {
  preset: string
  from: string
  to: string
  /** the navigation store's scope: "all", a branch id, or empty */
  scope: string | number | null | undefined
}

export interface dashboard_context {
  /** the signed-in user's role (the demo's owner in a demo) */
  role: string | null
  multiBranch: boolean
}

/**
 * Why a custom range cannot be asked for yet, or null when it can: both
 * days set, none after today, the first not after the second.
 */
export function customRangeProblem(from: string, to: string, today: string = localDayText()): string | null {
  if (!from || !to) return 'Choose both dates to see the figures of a custom range.'
  if (!isDayText(from) || !isDayText(to)) return 'Write the dates as calendar days.'
  if (from > to) return 'The from date must not be after the to date.'
  if (to > today) return 'The dates must not lie after today.'
  return null
}

/** The choice can be sent: any preset, and a custom range only once it is complete and in order. */
export function canAsk(choice: dashboard_choice, today?: string): boolean {
  return choice.preset !== 'custom' || customRangeProblem(choice.from, choice.to, today) === null
}

/** Whether the request names a branch: for the owner of a business with branches, from the first request on. */
export function sendsBranch(context: dashboard_context): boolean {
  return context.role === OWNER && context.multiBranch
}

/** The query of GET /dashboard, keys in order: preset, the custom days, the branch. */
export function dashboardParams(choice: dashboard_choice, context: dashboard_context): Record<string, string> {
  const params: Record<string, string> = { preset: choice.preset }
  if (choice.preset === 'custom') {
    params.from = choice.from
    params.to = choice.to
  }
  const scope = choice.scope
  if (sendsBranch(context) && scope !== null && scope !== undefined && scope !== '') params.branch_id = String(scope)
  return params
}

/** The label of a period value. */
export function periodLabel(value: string, options: readonly PeriodOption[] = DASHBOARD_PERIODS): string {
  return options.find((option) => option.value === value)?.label ?? value
}
