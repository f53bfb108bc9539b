/**
 * A barcode scanner types its code and presses Enter into whatever has the
 * focus. A button clicked with the mouse keeps the focus, so the next scan's
 * Enter would press it again (a second dispatch, a second order). Screens
 * call this from a click handler on their root: a button clicked with the
 * mouse gives the focus up; one pressed from the keyboard keeps it, so
 * keyboard users do not lose their place.
 */
export function releaseClickedButton(event: MouseEvent): void {
  // A click made with the keyboard (Enter or Space on a focused button) reports no mouse clicks.
  if (event.detail === 0) return
  const target = event.target instanceof Element ? event.target.closest('button, a[href], [role="button"]') : null
  if (target instanceof HTMLElement && target === document.activeElement) target.blur()
}
