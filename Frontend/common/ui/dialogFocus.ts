/** Which elements of a dialog take the focus: its fields first, and everything Tab may reach. */

const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])'
const FIELD = 'input:not([disabled]):not([type="hidden"]):not([type="button"]):not([type="submit"]), select:not([disabled]), textarea:not([disabled])'

/** Hidden by an attribute or an inline display: none on the way up to the dialog. */
function isHidden(element: Element, root: Element): boolean {
  for (let node: Element | null = element; node && node !== root; node = node.parentElement) {
    if (node.hasAttribute('hidden') || (node as HTMLElement).style?.display === 'none') return true
  }
  return false
}

/** The elements Tab moves between inside the dialog, in page order. */
export function dialogFocusables(root: Element): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter((element) => !isHidden(element, root))
}

/** The dialog's first field (input, select or text area), or null when it has none. */
export function firstDialogField(root: Element): HTMLElement | null {
  return [...root.querySelectorAll<HTMLElement>(FIELD)].find((element) => !isHidden(element, root)) ?? null
}

/** Keeps Tab and Shift+Tab cycling through the dialog's elements; the dialog itself when it has none. */
export function keepTabInside(event: KeyboardEvent, root: HTMLElement): void {
  const focusables = dialogFocusables(root)
  const active = root.ownerDocument.activeElement
  const inside = active !== null && root.contains(active)
  if (focusables.length === 0) {
    event.preventDefault()
    root.focus()
    return
  }
  const first = focusables[0]
  const last = focusables[focusables.length - 1]
  if (event.shiftKey && (!inside || active === first || active === root)) {
    event.preventDefault()
    last.focus()
  } else if (!event.shiftKey && (!inside || active === last)) {
    event.preventDefault()
    first.focus()
  }
}
