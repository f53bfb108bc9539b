import { bodyFields, layOver, type SandboxContext } from './sandboxContext'

/**
 * The demo user's profile, kept in the demo's own document (never in the
 * session's `qivo_user`, which a real session owns), so that it ends with the
 * demo. Password changes check and store nothing.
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

export function readProfile(ctx: SandboxContext): Record<string, unknown> {
  return ctx.state.profile ?? { ...DEMO_ADMINISTRATOR }
}

/** The sent fields laid over the profile saved before (over nothing the first time). */
export function updateProfile(ctx: SandboxContext, body: unknown): Record<string, unknown> {
  const profile = layOver({ ...(ctx.state.profile ?? {}) }, bodyFields(body))
  ctx.state.profile = profile
  ctx.save()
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
