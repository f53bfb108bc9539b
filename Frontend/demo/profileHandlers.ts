import { USER_KEY } from '@/session/localKeys'
import { bodyFields, layOver, type SandboxContext } from './sandboxContext'

/**
 * The signed-in demo user's profile, kept where the session keeps it
 * (`qivo_user`). Password changes check and store nothing.
 */

const DEMO_ADMINISTRATOR = {
  id: 1,
  name: 'Demo Administrator',
  email: 'admin@demo.qivo.pk',
  phone: '03001234567',
  role: 'Business Owner',
  business_name: 'QIVO Retail Management',
  created_at: '2024-01-01T00:00:00Z',
}

function storedUser(storage: Storage): Record<string, unknown> | null {
  try {
    const user = JSON.parse(storage.getItem(USER_KEY) ?? 'null') as unknown
    return user && typeof user === 'object' && !Array.isArray(user) ? (user as Record<string, unknown>) : null
  } catch {
    return null
  }
}

export function readProfile(storage: Storage): Record<string, unknown> {
  return storedUser(storage) ?? { ...DEMO_ADMINISTRATOR }
}

export function updateProfile(storage: Storage, body: unknown): Record<string, unknown> {
  const profile = layOver(storedUser(storage) ?? {}, bodyFields(body))
  storage.setItem(USER_KEY, JSON.stringify(profile))
  return profile
}

/** The settings of a demo whose receipt template was never saved. */
export function demoSettings(): Record<string, unknown> {
  return {
    receipt_settings: { return_policy: 'Exchange within 3 days with original invoice.' },
    receipt_footer: 'Thank you for visiting QIVO Retail Demo!',
  }
}

export function readSettings(ctx: SandboxContext): Record<string, unknown> {
  return ctx.state.settings ?? demoSettings()
}

/**
 * A save keeps the sent settings in the document, laid over what was there,
 * so that the demo's receipts and a reload show them.
 */
export function saveSettings(ctx: SandboxContext, body: unknown): Record<string, unknown> {
  const sent = bodyFields(bodyFields(body).settings)
  const settings = layOver({ ...readSettings(ctx) }, sent)
  ctx.state.settings = settings
  ctx.save()
  return settings
}
