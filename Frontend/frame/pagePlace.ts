import type { RouteLocationNormalized, RouterScrollBehavior } from 'vue-router'
import { onTraffic, requestsUnderWay } from '@/session/requestTraffic'

/**
 * Where the window stands after a navigation. Every screen, in either
 * layout, scrolls with the window itself (the frame's header sticks to its
 * top, the sidebar is fixed): no content pane of its own scrolls.
 *
 * A page reached by a link, the menu or a redirect opens at its top. Back
 * and forward (and a reload) return to where the user was on that history
 * entry; the router keeps that place per entry. A screen that rewrites its
 * own address (a tab, a search, the profile it shows) replaces the entry
 * and stays where the user is.
 */

export type page_place = { kind: 'top' } | { kind: 'keep' } | { kind: 'restore'; left: number; top: number }

/** The rule: `saved` is the entry's remembered place (back, forward, reload); `replaced` says the entry was replaced, not added. */
export function placeAfter(
  to: Pick<RouteLocationNormalized, 'path'>,
  from: Pick<RouteLocationNormalized, 'path'>,
  saved: { left: number; top: number } | null,
  replaced: boolean,
): page_place {
  if (saved) return { kind: 'restore', left: saved.left, top: saved.top }
  if (replaced && to.path.toLowerCase() === from.path.toLowerCase()) return { kind: 'keep' }
  return { kind: 'top' }
}

/** The router marks the history entry it replaced (rather than pushed) in the entry's state. */
function entryReplaced(): boolean {
  const state: unknown = window.history.state
  return typeof state === 'object' && state !== null && (state as { replaced?: unknown }).replaced === true
}

/** What the user does to move the page themselves: from then on, a restore leaves the window alone. */
const USER_MOVES = ['wheel', 'touchstart', 'keydown', 'pointerdown'] as const

let stopFollowing: (() => void) | null = null

/** Gives up the place being restored, if any. */
export function stopRestoring(): void {
  stopFollowing?.()
  stopFollowing = null
}

/**
 * Scrolls back to `place`. A screen shown again fetches its data anew, so
 * at first the page is too short to reach it: the window follows the page
 * as it grows, as far as it can each time, until it stands there, the user
 * moves the page, the next navigation starts, or the page's data has come
 * (no request is under way any more once the page has drawn what came).
 * A place the page no longer reaches then leaves the window where the page
 * ends: a page that grows later, by itself, does not move it.
 */
function restore(place: { left: number; top: number }): void {
  const root = document.documentElement
  const reach = () => {
    window.scrollTo({ left: place.left, top: place.top, behavior: 'instant' })
    if (Math.abs(window.scrollY - place.top) < 1 && Math.abs(window.scrollX - place.left) < 1) stopRestoring()
  }
  const observer = new ResizeObserver(reach)
  const quit = () => stopRestoring()
  let frame = 0
  // A reply's data is drawn before the next frame, and a request it starts is under way by then.
  const stopOnceIdle = (underWay: number) => {
    cancelAnimationFrame(frame)
    if (underWay > 0) return
    frame = requestAnimationFrame(() => {
      if (requestsUnderWay() > 0) return
      reach()
      stopRestoring()
    })
  }
  const stopListening = onTraffic(stopOnceIdle)
  stopFollowing = () => {
    observer.disconnect()
    stopListening()
    cancelAnimationFrame(frame)
    for (const type of USER_MOVES) window.removeEventListener(type, quit, true)
  }
  for (const type of USER_MOVES) window.addEventListener(type, quit, { capture: true, passive: true })
  observer.observe(root)
  reach()
}

/** The router's scroll behaviour: the window's place after each navigation (see `placeAfter`). */
export const pageScrollBehavior: RouterScrollBehavior = (to, from, saved) => {
  stopRestoring()
  const place = placeAfter(to, from, saved, entryReplaced())
  if (place.kind === 'restore') restore(place)
  else if (place.kind === 'top') return { left: 0, top: 0, behavior: 'instant' }
  return false
}
