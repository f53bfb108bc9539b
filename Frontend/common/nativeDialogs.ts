/**
 * The interface's one way to the browser's own alert, confirm and prompt.
 *
 * Once the page is leaving (an ended session loads the welcome screen, a
 * logout the login screen) they stay silent: a dialog raised then has no page
 * left to answer it, and the navigation waits on it. A confirm then answers
 * no and a prompt is cancelled, so nothing goes on as if the user agreed.
 */

let leaving = false

/** The page is being left on purpose: raise no dialog from now on. */
export function markPageLeaving(): void {
  leaving = true
}

/** For tests: a page that stays. */
export function resetPageLeaving(): void {
  leaving = false
}

// Only an unload that really happens counts: `beforeunload` also fires for a
// `tel:` or `mailto:` address the page hands on and stays behind.
globalThis.addEventListener?.('pagehide', (event) => {
  if (!(event as PageTransitionEvent).persisted) markPageLeaving()
})

export function pageLeaving(): boolean {
  return leaving
}

export function showAlert(message: string): void {
  if (!leaving) globalThis.window?.alert(message)
}

export function askConfirm(question: string): boolean {
  return !leaving && !!globalThis.window?.confirm(question)
}

export function askPrompt(question: string, initial?: string): string | null {
  if (leaving) return null
  const win = globalThis.window
  if (!win) return null
  return initial === undefined ? win.prompt(question) : win.prompt(question, initial)
}
