import { randomUuid } from '@/common/uuid'

export const DEVICE_ID_KEY = 'qivo_device_id'
/** The id used where there is no window or local storage. */
export const SERVER_CONTEXT_DEVICE_ID = 'device-server-context'

/** This browser profile's id, made once and kept in local storage. */
export function getDeviceId(): string {
  if (typeof window === 'undefined' || typeof localStorage === 'undefined') return SERVER_CONTEXT_DEVICE_ID
  try {
    const stored = localStorage.getItem(DEVICE_ID_KEY)
    if (stored) return stored
    const id = randomUuid()
    localStorage.setItem(DEVICE_ID_KEY, id)
    return id
  } catch {
    return SERVER_CONTEXT_DEVICE_ID
  }
}
