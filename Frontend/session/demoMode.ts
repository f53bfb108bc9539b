import { readKey } from './localKeys'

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
