/**
 * Whole-page navigation: leaving the page restarts the interface, which is
 * how an ended session drops everything held in memory.
 */
export function currentPath(): string {
  return globalThis.location?.pathname ?? ''
}

export function loadPage(path: string): void {
  globalThis.location?.assign(path)
}
