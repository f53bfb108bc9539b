import { createRouter, createWebHistory, type RouteRecordRaw, type Router, type RouterHistory } from 'vue-router'
import { endDemo } from '@/session/demoEnd'
import { takeDemoReloadMark } from './demoReload'
import { decideNavigation, readStoredSession } from './navigationGuard'
import { pageScrollBehavior, stopRestoring } from './pagePlace'
import { routes as routeTable } from './routes'

/** Runs the guard before every navigation, on local storage as it is at that moment. */
export function installNavigationGuard(router: Router): void {
  router.beforeEach((to, from) => {
    const firstNavigation = from.name === undefined || from.name === null
    const stored = { ...readStoredSession(), resumingDemo: firstNavigation && takeDemoReloadMark() }
    const decision = decideNavigation(to, from, stored)
    if (decision.proceed) return true
    if (decision.endDemo) endDemo()
    return decision.to
  })
}

/** The application's router: real paths at the root of the page's origin, guarded; each page opens at its top, back and forward return to where the user was. */
export function createAppRouter(
  history: RouterHistory = createWebHistory(import.meta.env.BASE_URL),
  routes: RouteRecordRaw[] = routeTable,
): Router {
  const router = createRouter({ history, routes, scrollBehavior: pageScrollBehavior })
  // A place still being restored is given up as soon as the user goes elsewhere.
  router.beforeEach(() => stopRestoring())
  installNavigationGuard(router)
  return router
}
