import type { FakeDb, FakeRoute } from '../types'

/** The business settings as GET "/settings" answers them: a bare body, not wrapped in `data`. */
export interface FakeSettings {
  receipt_settings: Record<string, unknown>
  receipt_header: string
  receipt_footer: string
}

export function defaultSettings(): FakeSettings {
  return {
    receipt_settings: { return_policy: 'Exchange within 7 days with the original receipt.' },
    receipt_header: 'Inventory & Retail Management',
    receipt_footer: 'Thank you for visiting Marlune Mart!',
  }
}

const settingsOf = (db: FakeDb): FakeSettings => {
  if (!db.settings || typeof db.settings !== 'object') db.settings = defaultSettings()
  return db.settings as FakeSettings
}

export const settingsRoutes: FakeRoute[] = [{ method: 'GET', path: '/settings', handler: (_req, db) => ({ body: settingsOf(db) }) }]
