import { apiClient } from '@/session/apiClient'
import type { onboarding_progress, onboarding_step } from './onboardingForms'

/** The set-up wizard's requests; each returns the reply body. */

export async function getOnboardingStatus(): Promise<onboarding_progress> {
  const data = (await apiClient.get('/onboarding/status')).data
  return data && typeof data === 'object' && !Array.isArray(data) ? (data as onboarding_progress) : {}
}

export async function saveOnboardingStep(body: onboarding_step): Promise<unknown> {
  return (await apiClient.post('/onboarding/step', body)).data
}
