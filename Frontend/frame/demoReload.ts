/**
 * A demo switch or reset reloads the page and must come back on the page it
 * left, still in demo mode, even on the dashboard where a fresh start without
 * a session would end the demo. The reload leaves a one-time mark in this
 * tab's session storage; the first navigation of the new page takes it.
 */
export const DEMO_RELOAD_MARK = 'qivo_demo_reload'

function tabStorage(): Storage | null {
  try {
    return globalThis.sessionStorage ?? null
  } catch {
    return null
  }
}

/** Reloads the page so that its first navigation keeps the demo flag. */
export function reloadIntoDemo(): void {
  try {
    tabStorage()?.setItem(DEMO_RELOAD_MARK, '1')
  } catch {
    // without the mark the reload lands on the welcome screen, as a fresh start would
  }
  globalThis.location?.reload()
}

/** True once after a reload made by `reloadIntoDemo`; the mark is removed on reading. */
export function takeDemoReloadMark(): boolean {
  const storage = tabStorage()
  try {
    const marked = storage?.getItem(DEMO_RELOAD_MARK) === '1'
    storage?.removeItem(DEMO_RELOAD_MARK)
    return marked
  } catch {
    return false
  }
}
