import { ref } from 'vue'
import { useRouter } from 'vue-router'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { logFailure, warnFailure } from '@/session/failureLog'
import { useToast } from '@/common/toast'
import { useBranchContextStore, type branch } from '@/session/branchContext'
import { getOnboardingStatus, saveOnboardingStep } from './onboardingService'
import { withListedMainBranch, type onboarding_progress, type onboarding_step } from './onboardingForms'

/**
 * What every wizard page does: read the onboarding status once when it opens
 * (a failure leaves the defaults and the page usable) and save its step,
 * going on only when the server took it. A status that names no main branch
 * is completed with the main branch the server lists.
 */
export function useWizardPage() {
  const router = useRouter()
  const toast = useToast()
  const navigation = useBranchContextStore()
  const saving = ref(false)

  /** The branches the server lists (those already fetched, else fetched now; none on failure). */
  function listedBranches(): Promise<branch[]> {
    return navigation.fetchStatus === 'SUCCESS' ? Promise.resolve(navigation.branches) : navigation.fetchBranches()
  }

  /** The status, and whether it could be read (a failure leaves it empty). */
  async function readStatus(): Promise<{ status: onboarding_progress; failed: boolean }> {
    const branches = listedBranches()
    try {
      return { status: withListedMainBranch(await getOnboardingStatus(), await branches), failed: false }
    } catch (error) {
      warnFailure('Failed to load onboarding status', error)
      return { status: withListedMainBranch({}, await branches), failed: true }
    }
  }

  async function loadStatus(): Promise<onboarding_progress> {
    return (await readStatus()).status
  }

  /** Sends the step; on success returns the reply (and goes to `next` when given), on failure says why and stays. */
  async function saveStep(
    body: onboarding_step,
    failure: { log: string; fallback: string },
    next?: string,
  ): Promise<{ ok: true; reply: unknown } | { ok: false }> {
    if (saving.value) return { ok: false }
    saving.value = true
    try {
      const reply = await saveOnboardingStep(body)
      if (next) await router.push(next)
      return { ok: true, reply }
    } catch (error) {
      logFailure(failure.log, error)
      toast.error(serverMessage(error, MessageFrom.message, failure.fallback))
      return { ok: false }
    } finally {
      saving.value = false
    }
  }

  /** Back where the user came from, else to the settings page. */
  function back(): void {
    if (window.history.state?.back) router.back()
    else void router.push('/settings')
  }

  return { router, saving, loadStatus, readStatus, saveStep, back }
}
