import { ref } from 'vue'
import { useRouter } from 'vue-router'
import { serverMessage } from '@/common/errorMessage'
import { logFailure, warnFailure } from '@/session/failureLog'
import { useToast } from '@/common/toast'
import { getOnboardingStatus, saveOnboardingStep } from './onboardingService'
import type { onboarding_progress, onboarding_step } from './onboardingForms'

/**
 * What every wizard page does: read the onboarding status once when it opens
 * (a failure leaves the defaults and the page usable) and save its step,
 * going on only when the server took it.
 */
export function useWizardPage() {
  const router = useRouter()
  const toast = useToast()
  const saving = ref(false)

  async function loadStatus(): Promise<onboarding_progress> {
    try {
      return await getOnboardingStatus()
    } catch (error) {
      warnFailure('Failed to load onboarding status', error)
      return {}
    }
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
      toast.error(serverMessage(error, 'M', failure.fallback))
      return { ok: false }
    } finally {
      saving.value = false
    }
  }

  return { router, saving, loadStatus, saveStep }
}
