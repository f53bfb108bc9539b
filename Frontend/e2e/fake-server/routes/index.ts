import type { FakeRoute } from '../types'

/** Every route module of the fake server, in order of precedence. */
export const defaultRoutes: FakeRoute[] = []
