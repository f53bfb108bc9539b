import type { FakeRoute } from '../types'

/** The reachability probe of the welcome screen: no session needed. */
export const healthRoutes: FakeRoute[] = [
  { method: 'GET', path: '/health', public: true, handler: () => ({ body: { status: 'ok' } }) },
]
