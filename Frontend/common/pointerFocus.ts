/**
 * A button clicked with the mouse keeps the keyboard focus, so the Enter a
 * barcode scanner sends after its digits would press it again. Screens call
 * this for clicks on their area (capture phase): a button or link clicked
 * with a pointer gives the focus up; one pressed from the keyboard keeps it.
 */
export function releasePointerFocus(event: MouseEvent): void {
  if (event.detail === 0) return
  const target = event.target instanceof Element ? event.target.closest('button, a[href], [role="button"]') : null
  if (target instanceof HTMLElement) target.blur()
}
