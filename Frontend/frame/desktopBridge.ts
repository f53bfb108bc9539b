import { BRIDGE_LOG as LOG, getDesktopEnvironment, isDesktopShell, nativeInvoke, pageWindow } from '@/session/desktopEnvironment'
import { askConfirm } from '@/common/nativeDialogs'

/**
 * The interface's one door to the native shell. Each operation calls the
 * shell's command when the page runs inside it and falls back to what a
 * browser can do otherwise (or when the native call fails). Nothing here
 * throws to its caller, and the shell is looked for anew at every call.
 */

export { getDesktopEnvironment, isDesktopShell }
export type { DesktopEnvInfo } from '@/session/desktopEnvironment'

/**
 * The sync coordinator's last pending count. Named here rather than imported:
 * the bridge must still answer when the retail modules cannot be loaded.
 */
export const PENDING_COUNT_KEY = 'qivo_pending_sync_count'

/** Opens the page's print dialog; false when the page cannot print. */
export function openPrintDialog(): boolean {
  const win = pageWindow()
  if (typeof win?.print !== 'function') return false
  win.print()
  return true
}

/** The last count the sync coordinator stored; a missing key or a text that is no number counts as 0. */
function storedPendingCount(): number {
  try {
    const value = Number(globalThis.localStorage?.getItem(PENDING_COUNT_KEY) ?? '')
    return Number.isFinite(value) && value > 0 ? Math.trunc(value) : 0
  } catch {
    return 0
  }
}

/** Outbox entries of the active business still waiting ("PENDING" or "FAILED"), for every user. */
async function pendingTransactions(): Promise<number> {
  try {
    const { getOutboxPendingCount } = await import('@/retail/localDb')
    return await getOutboxPendingCount()
  } catch {
    return storedPendingCount()
  }
}

export function exitQuestion(count: number): string {
  return (
    `Notice: You have ${count} offline transaction(s) pending sync.\n` +
    'Your transactions are safely saved in local storage and will sync automatically when reconnected.\n\n' +
    'Do you want to exit now?'
  )
}

/**
 * Ends the application: false when the user chose to stay, true when the exit
 * was started, nothing without a page window. Unsent offline sales are
 * mentioned first unless `force` is set.
 */
export async function exitApplication(force = false): Promise<boolean | undefined> {
  const win = pageWindow()
  if (!win) return undefined
  const pending = await pendingTransactions()
  if (!force && pending > 0 && !askConfirm(exitQuestion(pending))) return false
  const invoke = nativeInvoke()
  if (invoke) {
    try {
      await invoke('exit_application')
      return true
    } catch (error) {
      console.warn(`${LOG} Native exit_application failed, falling back to window.close:`, error)
    }
  }
  try {
    win.close()
  } catch {
    console.log(`${LOG} Window cannot be closed via script in browser context.`)
  }
  return true
}

async function windowCommand(command: string, failure: string): Promise<boolean> {
  const invoke = nativeInvoke()
  if (!invoke) return false
  try {
    await invoke(command)
    return true
  } catch (error) {
    console.warn(`${LOG} ${failure}`, error)
    return false
  }
}

export function minimizeWindow(): Promise<boolean> {
  return windowCommand('minimize_application', 'Native minimize_application failed:')
}

export function toggleMaximize(): Promise<boolean> {
  return windowCommand('toggle_maximize', 'Native toggle_maximize failed:')
}

/** The bridge as one object, for desktop features that take it whole. */
export const DesktopBridge = {
  isDesktopShell,
  getDesktopEnvironment,
  openPrintDialog,
  exitApplication,
  minimizeWindow,
  toggleMaximize,
}
