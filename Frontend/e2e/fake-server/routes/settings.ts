import type { FakeDb, FakeRoute } from '../types'
import type { settings } from '../../../pos/receipt/receiptSettings'
import type { kept } from '../../../session/keptRecord'

/** The business settings as GET "/settings" answers them: a bare body, not wrapped in `data`. */
export interface FakeSettings extends kept<settings> {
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

const isRecord = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value)

export const settingsRoutes: FakeRoute[] = [
  { method: 'GET', path: '/settings', handler: (_req, db) => ({ body: settingsOf(db) }) },
  {
    method: 'POST',
    path: '/settings',
    handler: (req, db) => {
      const sent = isRecord(req.body) ? req.body.settings : undefined
      if (!isRecord(sent)) return { status: 422, body: { message: 'The settings field is required.', errors: { settings: ['The settings field is required.'] } } }
      if ('receipt_settings' in sent && !isRecord(sent.receipt_settings)) {
        return { status: 422, body: { message: 'The receipt settings must be an object.', errors: { 'settings.receipt_settings': ['The receipt settings must be an object.'] } } }
      }
      const next = { ...settingsOf(db) } as FakeSettings & Record<string, unknown>
      for (const key of ['receipt_header', 'receipt_footer', 'show_tax_number', 'receipt_settings'] as const) if (key in sent) next[key] = sent[key] as never
      db.settings = next
      return { body: { data: next, message: 'Settings updated successfully' } }
    },
  },
]
