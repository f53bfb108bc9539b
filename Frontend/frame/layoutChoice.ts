import type { RouteLocationNormalizedLoaded } from 'vue-router'

export type LayoutName = 'AuthLayout' | 'MainLayout'

/** The bare page for the entry screens, the application frame for everything else. */
export function layoutFor(route: Pick<RouteLocationNormalizedLoaded, 'meta' | 'path'>): LayoutName {
  return route.meta.layout === 'auth' || route.path === '/login' || route.path === '/register' ? 'AuthLayout' : 'MainLayout'
}
