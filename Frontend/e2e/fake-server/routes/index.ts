import type { FakeRoute } from '../types'
import { authRoutes } from './auth'
import { healthRoutes } from './health'
import { notificationRoutes } from './notifications'
import { customerRoutes } from './customers'
import { registerRoutes } from './register'
import { syncRoutes } from './sync'
import { catalogueRoutes } from './catalogue'
import { salesRoutes } from './sales'

/** Every route module of the fake server, in order of precedence. */
export const defaultRoutes: FakeRoute[] = [
  ...customerRoutes,
  ...registerRoutes,
  ...syncRoutes,
  ...catalogueRoutes,
  ...salesRoutes,
  ...authRoutes,
  ...healthRoutes,
  ...notificationRoutes,
]
