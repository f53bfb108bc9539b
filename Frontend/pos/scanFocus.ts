/**
 * Where a keyboard-wedge scanner's keystrokes land. The scanner types a code
 * and Enter into whatever holds the focus: left on a button, the Enter presses
 * that button again and the code is lost. The counter therefore hands the
 * focus back to its search field after its own buttons, unless the cashier is
 * typing in another field on purpose.
 */

const NOT_TYPED = new Set(['button', 'submit', 'reset', 'checkbox', 'radio', 'range', 'color', 'file', 'image', 'hidden'])

/** An element the user types or chooses a value in. */
export function isTypingField(element: Element | null | undefined): boolean {
  if (!element) return false
  const tag = element.tagName
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true
  if (tag === 'INPUT') return !NOT_TYPED.has(((element as HTMLInputElement).type || 'text').toLowerCase())
  return (element as HTMLElement).isContentEditable === true
}

/** The controls whose activation hands the focus back: buttons, options, the product cards. */
const HANDS_BACK = 'button, [role="button"], [role="option"], .product-card, a[href]'

/** A click (or Enter on a control) that should be followed by the focus returning to the search field. */
export function handsFocusBack(target: EventTarget | null): boolean {
  const element = target instanceof Element ? target : null
  if (!element || isTypingField(element) || element.closest('input, textarea, select, [contenteditable="true"]')) return false
  return element.closest(HANDS_BACK) !== null
}

/** Focuses the field unless another field holds the focus (the user moved there on purpose). */
export function returnFocusTo(field: HTMLElement | null | undefined, doc: Document = document): boolean {
  if (!field || !field.isConnected) return false
  const active = doc.activeElement
  if (active && active !== field && active.isConnected && isTypingField(active)) return false
  field.focus({ preventScroll: true })
  return doc.activeElement === field
}
