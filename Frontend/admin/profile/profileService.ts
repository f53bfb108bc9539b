import { apiClient } from '@/session/apiClient'
import type { password_form, profile_form } from './profileRules'

/** The reply's `message`, when it has one. */
function messageOf(data: unknown): string {
  const message = data && typeof data === 'object' ? (data as { message?: unknown }).message : undefined
  return typeof message === 'string' ? message : ''
}

export async function updateProfile(form: profile_form): Promise<string> {
  return messageOf((await apiClient.put('/profile', form)).data)
}

export async function changePassword(form: password_form): Promise<string> {
  return messageOf((await apiClient.put('/profile/password', form)).data)
}
