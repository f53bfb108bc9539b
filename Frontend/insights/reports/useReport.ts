import { computed, ref, shallowRef, watch } from 'vue'
import { useRoute, useRouter } from 'vue-router'
import { latestRequest, settle } from '@/common/latestRequest'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { describeFailure } from '@/session/failureLog'
import type { branch } from '@/session/branchContext'
import { DEFAULT_REPORT_PERIOD, kindOf, type report_kind } from './reportKinds'
import { fetchReport, fetchReportBranches, type report } from './reportsService'

/**
 * The report chosen by the route's `tab`, the branch and the period. Only
 * the reply to the newest request is shown, and a report is only ever drawn
 * as the kind it was asked as: after a failed switch of kind nothing of the
 * other kind stays on screen.
 */

export interface shown_report {
  kind: report_kind
  preset: string
  branch: string
  report: report
}

export function useReport() {
  const route = useRoute()
  const router = useRouter()
  const kind = ref<report_kind>(kindOf(route.query.tab))
  const preset = ref(DEFAULT_REPORT_PERIOD)
  const branch = ref('all')
  const branches = shallowRef<branch[]>([])
  const loading = ref(false)
  const failure = ref('')
  const shown = shallowRef<shown_report | null>(null)
  const latest = latestRequest()

  /** The report on screen: only one of the chosen kind. */
  const current = computed(() => (shown.value && shown.value.kind === kind.value ? shown.value : null))

  async function load(): Promise<void> {
    const asked = { kind: kind.value, preset: preset.value, branch: branch.value }
    loading.value = true
    failure.value = ''
    const outcome = await latest.run(() => settle(fetchReport(asked.kind, asked)))
    if (!outcome.current) return
    loading.value = false
    const result = outcome.value
    if (result.ok) {
      shown.value = { ...asked, report: result.value }
      return
    }
    console.error(`Error loading ${asked.kind} report:`, describeFailure(result.error))
    failure.value = serverMessage(result.error, MessageFrom.message, 'The report could not be loaded. Check the connection and try again.')
  }

  async function loadBranches(): Promise<void> {
    try {
      branches.value = await fetchReportBranches()
    } catch (error) {
      console.error('Could not load branches:', describeFailure(error))
      branches.value = []
    }
  }

  /** A tab: the address names the kind (a new kind loads when the address changes); the kind already chosen is loaded again. */
  function choose(next: report_kind): void {
    void router.replace({ path: '/reports', query: { ...route.query, tab: next } })
    if (next === kind.value) void load()
  }

  watch(
    () => route.query.tab,
    (tab) => {
      const next = kindOf(tab)
      if (next === kind.value) return
      kind.value = next
      void load()
    },
  )
  watch([preset, branch], () => void load())

  return { kind, preset, branch, branches, loading, failure, shown, current, load, loadBranches, choose }
}
