import type { FakeRoute } from '../types'
import { authRoutes } from './auth'
import { healthRoutes } from './health'
import { notificationRoutes } from './notifications'
import { branchRoutes } from './branches'
import { customerRoutes } from './customers'
import { registerRoutes } from './register'
import { syncRoutes } from './sync'
import { catalogueRoutes } from './catalogue'
import { salesRoutes } from './sales'
import { saleReturnRoutes } from './saleReturns'
import { actionNoteRoutes } from './actionNotes'
import { viewAsRoutes } from './viewAs'
import { settingsRoutes } from './settings'
import { transferRoutes } from './transfers'
import { stockIntelligenceRoutes } from './stockIntelligence'
import { expenseRoutes } from './expenses'
import { purchasingRoutes } from './purchasing'
import { insightRoutes } from './insights'
import { profileRoutes } from './profile'
import { onboardingRoutes } from './onboarding'
import { adminRoutes } from './users'

/** Every route module of the fake server, in order of precedence. */
export const defaultRoutes: FakeRoute[] = [
  ...customerRoutes,
  ...registerRoutes,
  ...syncRoutes,
  ...branchRoutes,
  ...catalogueRoutes,
  ...salesRoutes,
  ...saleReturnRoutes,
  ...authRoutes,
  ...healthRoutes,
  ...notificationRoutes,
  ...actionNoteRoutes,
  ...viewAsRoutes,
  ...settingsRoutes,
  ...transferRoutes,
  ...stockIntelligenceRoutes,
  ...expenseRoutes,
  ...purchasingRoutes,
  ...insightRoutes,
  ...profileRoutes,
  ...onboardingRoutes,
  ...adminRoutes,
]
