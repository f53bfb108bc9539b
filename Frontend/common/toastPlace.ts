/**
 * Where the toasts stand: in the band right under the frame's header (the
 * banners and the top bar), as far right as they can go without covering a
 * control. At the counter that is over the clock, on a back-office page
 * beside the title, left of the page's own buttons; over a dialog it is
 * wherever the dialog leaves room. The menu is never covered: without a
 * dialog the band starts where the header starts, right of the sidebar.
 */

/** Marks the frame's header; the band starts below it. */
export const TOASTS_BELOW = 'data-toasts-below'
/** Marks what a toast must not cover beyond the controls (a dialog's heading, a clickable card). */
export const TOAST_AVOID = 'data-toast-avoid'

export const TOAST_WIDTH = 320
/** The narrowest a toast is made to fit a gap; below it the toast keeps its width at the right. */
const MIN_WIDTH = 240
/** A toast's height before it is shown (one or two lines of text). */
const ESTIMATED_HEIGHT = 64
const EDGE = 12
const BELOW_HEADER = 8
/** Room kept between a toast and a control beside it. */
const CLEARANCE = 8

const CONTROLS = [
  'a[href]',
  'button',
  'input:not([type="hidden"])',
  'select',
  'textarea',
  'summary',
  '[role="button"]',
  '[role="link"]',
  '[role="tab"]',
  '[role="menuitem"]',
  '[role="option"]',
  '[role="switch"]',
  '[role="checkbox"]',
  '[contenteditable="true"]',
  `[${TOAST_AVOID}]`,
].join(', ')

export interface span {
  left: number
  right: number
}

export interface toast_spot {
  left: number
  width: number
}

/**
 * The spot for a toast `width` wide within `bounds`, clear of every `blocked`
 * span: the rightmost free run that holds it; else the widest free run when
 * it holds `minWidth`, the toast narrowed to fit; else null.
 */
export function freeSpot(blocked: readonly span[], bounds: span, width: number, minWidth = MIN_WIDTH): toast_spot | null {
  const taken = blocked
    .map((s) => ({ left: Math.max(bounds.left, s.left), right: Math.min(bounds.right, s.right) }))
    .filter((s) => s.right > s.left)
    .sort((a, b) => a.left - b.left)
  const gaps: span[] = []
  let from = bounds.left
  for (const s of taken) {
    if (s.left > from) gaps.push({ left: from, right: s.left })
    from = Math.max(from, s.right)
  }
  if (bounds.right > from) gaps.push({ left: from, right: bounds.right })
  for (let i = gaps.length - 1; i >= 0; i -= 1) {
    if (gaps[i].right - gaps[i].left >= width) return { left: gaps[i].right - width, width }
  }
  const widest = gaps.reduce<span | null>((best, g) => (!best || g.right - g.left > best.right - best.left ? g : best), null)
  if (widest && widest.right - widest.left >= minWidth) return { left: widest.left, width: widest.right - widest.left }
  return null
}

/** Whether the element is what the pointer would reach at some point of it (not hidden, clipped or under a dialog). */
function reachable(doc: Document, element: Element, rect: DOMRect): boolean {
  const points: [number, number][] = [
    [(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2],
    [rect.left + 2, rect.top + 2],
    [rect.right - 2, rect.bottom - 2],
  ]
  return points.some(([x, y]) => {
    const hit = doc.elementFromPoint(x, y)
    return hit !== null && (hit === element || element.contains(hit))
  })
}

function openDialog(doc: Document): boolean {
  return [...doc.querySelectorAll('[aria-modal="true"]')].some((d) => d.getClientRects().length > 0)
}

/**
 * Moves the toast container (through CSS variables on the root element) to
 * the spot for a toast as tall as the container now is.
 */
export function placeToastContainer(doc: Document = document): void {
  const root = doc.documentElement
  const viewport = root.clientWidth
  if (!viewport) return
  const container = doc.querySelector<HTMLElement>('.Toastify__toast-container')
  const header = doc.querySelector(`[${TOASTS_BELOW}]`)?.getBoundingClientRect()
  const top = header ? Math.max(0, header.bottom) + BELOW_HEADER : EDGE
  const height = container?.offsetHeight || ESTIMATED_HEIGHT
  const bounds = { left: header && !openDialog(doc) ? header.left + EDGE : EDGE, right: viewport - EDGE }
  const width = Math.min(TOAST_WIDTH, bounds.right - bounds.left)

  // The toast itself must not hide what lies under it from the hit test.
  const pointerEvents = container?.style.pointerEvents ?? ''
  if (container) container.style.pointerEvents = 'none'
  const blocked: span[] = []
  for (const element of doc.querySelectorAll(CONTROLS)) {
    if (element.closest('.Toastify')) continue
    const rect = element.getBoundingClientRect()
    if (rect.width === 0 || rect.height === 0 || rect.bottom <= top || rect.top >= top + height) continue
    if (rect.right <= bounds.left || rect.left >= bounds.right || !reachable(doc, element, rect)) continue
    blocked.push({ left: rect.left - CLEARANCE, right: rect.right + CLEARANCE })
  }
  if (container) container.style.pointerEvents = pointerEvents

  const spot = freeSpot(blocked, bounds, width) ?? { left: bounds.right - width, width }
  // On the container once it is there: a property of the root element is inherited by the whole page, and
  // changing it restyles every element of it, once for each toast (at the counter, once for each scan).
  const holder = container ?? root
  setPlace(holder, '--qivo-toast-top', top)
  setPlace(holder, '--qivo-toast-left', spot.left)
  setPlace(holder, '--qivo-toast-width', spot.width)
}

function setPlace(holder: HTMLElement, name: string, value: number): void {
  const text = `${Math.round(value)}px`
  if (holder.style.getPropertyValue(name) !== text) holder.style.setProperty(name, text)
}
