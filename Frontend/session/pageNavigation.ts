import { markPageLeaving } from '@/common/nativeDialogs'

/**
 * Whole-page navigation: leaving the page restarts the interface, which is
 * how an ended session drops everything held in memory. From the moment it
 * starts the page raises no dialog: none could be answered.
 */
export function currentPath(): string {
  return globalThis.location?.pathname ?? ''
}

export function loadPage(path: string): void {
  markPageLeaving()
  globalThis.location?.assign(path)
}
