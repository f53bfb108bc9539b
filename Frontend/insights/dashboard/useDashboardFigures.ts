import { computed, ref, shallowRef } from 'vue'
import { latestRequest, settle } from '@/common/latestRequest'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { describeFailure } from '@/session/failureLog'
import { fetchDashboard } from './dashboardService'
import { DEFAULT_PERIOD, canAsk, customRangeProblem, dashboardParams, type dashboard_choice, type dashboard_context } from './dashboardQuery'
import type { dashboard } from './dashboardRecord'

/**
 * The dashboard's figures for the chosen period and branch. Only the reply
 * to the newest request is shown: an older choice's reply arriving late is
 * dropped. A failed load says so and keeps the last figures, marked as
 * those of the earlier load.
 */
export function useDashboardFigures(scope: () => dashboard_choice['scope'], context: () => dashboard_context) {
  const preset = ref(DEFAULT_PERIOD)
  const from = ref('')
  const to = ref('')
  const reply = shallowRef<dashboard | null>(null)
  /** the choice the figures shown were asked with */
  const shownFor = shallowRef<dashboard_choice | null>(null)
  const loading = ref(true)
  const failure = ref('')
  const latest = latestRequest()

  const choice = (): dashboard_choice => ({ preset: preset.value, from: from.value, to: to.value, scope: scope() })
  /** Why the custom range is not asked for yet (only while it is chosen). */
  const rangeProblem = computed(() => (preset.value === 'custom' ? customRangeProblem(from.value, to.value) : null))

  async function load(): Promise<void> {
    const asked = choice()
    if (!canAsk(asked)) {
      // An incomplete range is not sent; a request still running for an earlier choice is no longer wanted.
      latest.invalidate()
      loading.value = false
      return
    }
    const params = dashboardParams(asked, context())
    loading.value = true
    failure.value = ''
    const outcome = await latest.run(() => settle(fetchDashboard(params)))
    if (!outcome.current) return
    loading.value = false
    const result = outcome.value
    if (result.ok) {
      reply.value = result.value
      shownFor.value = asked
      return
    }
    console.error('Error fetching dashboard metrics:', describeFailure(result.error))
    failure.value = serverMessage(result.error, MessageFrom.message, 'The dashboard figures could not be loaded. Check the connection and try again.')
  }

  return { preset, from, to, reply, shownFor, loading, failure, rangeProblem, load }
}
