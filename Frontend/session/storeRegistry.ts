/**
 * The stores of later layers join the session here when their module loads,
 * so that the session can empty them at logout and tell them about a branch
 * or demo change without importing them.
 */

import { forgetClaims } from '@/common/recordMatch'

type Reset = () => void | Promise<void>

/** Stores are emptied in this order; stores not named here follow in the order they joined. */
export const DATA_STORE_RESET_ORDER = [
  'customers',
  'expenses',
  'khata',
  'notifications',
  'purchases',
  'retail',
  'suppliers',
  'navigation',
] as const

const resets = new Map<string, Reset>()

/** Registers (or replaces) the reset of one store. */
export function registerDataStoreReset(id: string, reset: Reset): void {
  resets.set(id, reset)
}

function resetOrder(): string[] {
  const fixed = DATA_STORE_RESET_ORDER.filter((id) => resets.has(id))
  const others = [...resets.keys()].filter((id) => !(DATA_STORE_RESET_ORDER as readonly string[]).includes(id))
  return [...fixed, ...others]
}

/** Runs every registered reset, one after another; a failing one is logged and the rest still run. */
export async function resetDataStores(): Promise<void> {
  // The records this device saw recorded were the session's: another business may use the same ids.
  forgetClaims()
  for (const id of resetOrder()) {
    try {
      await resets.get(id)!()
    } catch (error) {
      console.error(`[QIVO Session] Failed resetting ${id} store:`, error)
    }
  }
}

type BranchChangeListener = (branchId: string | number | null) => void | Promise<void>
const branchListeners = new Map<string, BranchChangeListener>()

/** Called with the new active branch (the retail store empties its cart there). */
export function registerBranchChangeListener(id: string, listener: BranchChangeListener): void {
  branchListeners.set(id, listener)
}

/** Tells every listener about a new active branch; their failures are ignored. */
export function notifyBranchChange(branchId: string | number | null): void {
  for (const listener of branchListeners.values()) {
    try {
      void Promise.resolve(listener(branchId)).catch(() => undefined)
    } catch {
      // a listener's failure never blocks the branch switch
    }
  }
}

export interface DemoModeListener {
  /** a demo sandbox now answers requests */
  started?(): void | Promise<void>
  /** demo mode ended */
  ended?(): void | Promise<void>
}
const demoListeners = new Map<string, DemoModeListener>()

/** Stores that react to a demo starting or ending (the notifications store refetches or empties). */
export function registerDemoModeListener(id: string, listener: DemoModeListener): void {
  demoListeners.set(id, listener)
}

/** Tells every listener; their failures (also asynchronous ones) are ignored. */
export function notifyDemoMode(change: 'started' | 'ended'): void {
  for (const listener of demoListeners.values()) {
    try {
      void Promise.resolve(listener[change]?.()).catch(() => undefined)
    } catch {
      // ignored: demo mode changes regardless
    }
  }
}
