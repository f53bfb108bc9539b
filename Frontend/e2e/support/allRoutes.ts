import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import type { RouteRecordRaw } from 'vue-router'
import { routes } from '../../frame/routes'
import { browserSuite } from './browserSuite'
import { openSignedIn } from './layoutPage'
import { settled } from './settled'

/**
 * Every address of the route table (paths and aliases, the catch-all left
 * out), and a walk over them in one page that reports, per address, where the
 * router ended up, whether a screen was shown, and every console error or
 * uncaught exception raised on the way.
 */

export function routeAddresses(table: RouteRecordRaw[] = routes): string[] {
  const addresses = table.flatMap((route) => [route.path, ...[route.alias ?? []].flat()])
  return addresses.filter((path) => !path.includes(':'))
}

export interface RouteVisit {
  address: string
  /** where the router settled (after redirects and the guard) */
  landed: string
  /** the screen the router view shows: its root element's classes, or "" when none */
  screen: string
  /** the shown screen has no text at all */
  blank: boolean
  /** icons on the page whose font rule is missing (they would show as nothing) */
  glyphless: string[]
}

export interface RouteWalk {
  visits: RouteVisit[]
  errors: string[]
}

/** How long a screen may stay without text before the walk reports it blank. */
const BLANK_AFTER_MS = 10_000

/** Moves the page's own router to each address in turn, waiting for its screen and its first requests. */
export async function walkRoutes(page: Page, addresses: string[]): Promise<RouteWalk> {
  const errors: string[] = []
  let current = '(start)'
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`${current}: ${message.text()}`)
  })
  page.on('pageerror', (error) => errors.push(`${current}: uncaught ${error.message}`))

  const visits: RouteVisit[] = []
  for (const address of addresses) {
    current = address
    const visit = await page.evaluate(async ([target, BLANK_AFTER_MS]) => {
      const app = (document.querySelector('#app') as unknown as { __vue_app__: any }).__vue_app__
      const router = app.config.globalProperties.$router
      await router.push(target).catch(() => undefined)
      const view = () => document.querySelector('main.page') ?? document.querySelector('.auth-layout')
      // Settings sections fade from one to the next: what is shown is read once
      // no transition runs (an empty view then still counts).
      const glyphless = () =>
        [...document.querySelectorAll('.bi, .fa-solid')]
          .filter((icon) => ['none', 'normal', ''].includes(getComputedStyle(icon, '::before').content))
          .map((icon) => icon.className)
      const read = () => {
        const shown = view()?.firstElementChild
        return {
          landed: router.currentRoute.value.fullPath as string,
          screen: shown ? shown.className || shown.tagName.toLowerCase() : '',
          blank: !(shown as HTMLElement | null | undefined)?.innerText?.trim(),
          glyphless: glyphless(),
        }
      }
      const fading = () => !!document.querySelector('[class*="-leave-active"], [class*="-enter-active"]')
      // Read each frame until a screen with text shows and no transition runs; one still blank
      // this long after is reported as blank.
      const until = performance.now() + BLANK_AFTER_MS
      let state
      do {
        await new Promise((resolve) => requestAnimationFrame(resolve))
        state = read()
      } while ((fading() || state.blank) && performance.now() < until)
      return state
    }, [address, BLANK_AFTER_MS] as const)
    // Let the screen's first requests answer, so that a failing one is charged to this address.
    await settled(page)
    visits.push({ address, ...visit })
  }
  return { visits, errors }
}

/**
 * The browser test of a set of seeded users: each signs in, walks every
 * address, and must find a real screen at each (never an empty view), every
 * icon drawn, and no console error on the way.
 */
export function everyRouteAs(users: readonly (readonly [number, string])[]): void {
  const suite = browserSuite()
  describe('every route of the route table', () => {
    it.each(users)('user %i (%s) finds a real screen at every address, with no console error', async (userId) => {
      const page = await suite.freshPage()
      await openSignedIn(page, suite.server, userId, '/')
      const walk = await walkRoutes(page, routeAddresses())
      const empty = walk.visits
        .filter((visit) => visit.blank)
        .map((visit) => `${visit.address} → ${visit.landed}`)
      expect.soft(empty).toEqual([])
      // Each icon without its glyph once, with the first address it was seen at.
      const glyphless = new Map(walk.visits.flatMap((visit) => visit.glyphless.map((icon) => [icon, visit.address] as const)).reverse())
      expect.soft([...glyphless].map(([icon, address]) => `${icon} (${address})`)).toEqual([])
      expect(walk.errors).toEqual([])
    }, 180_000)
  })
}
