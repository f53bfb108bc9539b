import { readKey } from './localKeys'
import type { user } from './user'

/** Local storage key of the demo flag: "single" or "multi" while a demo sandbox runs. */
export const DEMO_FLAG_KEY = 'qivo_demo_mode'

export type DemoType = 'single' | 'multi'

export const DEMO_TYPES: readonly DemoType[] = ['single', 'multi']

/**
 * The name a demo goes by where a business id would stand ("demo_single",
 * "demo_multi"): its held carts, its local database and its sandbox
 * document are its own, never a real business's.
 */
export function demoTenant(type: DemoType): string {
  return `demo_${type}`
}

/** True for a tenant name of a demo. */
export function isDemoTenant(tenant: string): boolean {
  return DEMO_TYPES.some((type) => tenant === demoTenant(type))
}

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
