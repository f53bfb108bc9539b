/**
 * A barcode scanner types its code and presses Enter into whatever has the
 * focus. A button clicked with the mouse keeps the focus, so the next scan's
 * Enter would press it again (a second dispatch, a second order). Screens
 * call this for clicks on their area (either phase): a button or link
 * clicked with a pointer gives the focus up; one pressed from the keyboard
 * keeps it, so keyboard users do not lose their place. A field being typed
 * in keeps it too.
 */
export function releasePointerFocus(event: MouseEvent): void {
  // A click made with the keyboard (Enter or Space on a focused button) reports no mouse clicks.
  if (event.detail === 0) return
  const target = event.target instanceof Element ? event.target.closest('button, a[href], [role="button"]') : null
  if (target instanceof HTMLElement) target.blur()
}
