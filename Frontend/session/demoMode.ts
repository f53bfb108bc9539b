import { readKey } from './localKeys'
import type { user } from './user'

/** Local storage key of the demo flag: "single" or "multi" while a demo sandbox runs. */
export const DEMO_FLAG_KEY = 'qivo_demo_mode'

export type DemoType = 'single' | 'multi'

/** The running demo sandbox, or null when the flag is missing or holds anything else. */
export function demoType(): DemoType | null {
  const flag = readKey(DEMO_FLAG_KEY)
  return flag === 'single' || flag === 'multi' ? flag : null
}

/** The one answer to "is demo mode on" for the client, the guard and the stores. */
export function isDemoMode(): boolean {
  return demoType() !== null
}

/** A demo has no signed-in user: it runs as its owner, for the guard's role rules and the owner's branch selector alike. */
export const DEMO_OWNER: user = Object.freeze({ id: 'demo', role: 'Business Owner' })

/** Whom role rules judge: the demo's owner while a demo runs, else the signed-in user. */
export function actingUser(person: user | null | undefined): user | null {
  return isDemoMode() ? DEMO_OWNER : person ?? null
}
