import type { sync_status } from '@/retail/syncCoordinator'
import type { override_authorization } from '@/retail/types'
import type { user } from '@/session/user'

/**
 * Who may change a line's price alone, when the override form may be
 * applied, and what a cashier's override carries to the server for approval.
 */

export const DEFAULT_OVERRIDE_REASON = 'Cashier counter override'
export const OFFLINE_APPROVAL_REFUSAL =
  'Price overrides that need an approver cannot be approved offline: the server must check the approver. Reconnect, or sell at the catalogue price.'

export interface override_form {
  /** rupees; '' while the field is emptied, which counts as 0 */
  new_price: number | ''
  reason: string
  approver_email: string
  approver_password: string
}

/** Owners, admins and managers approve their own overrides. Only `role` counts: a role found only in `roles` is not trusted here. */
export function canSelfAuthorizeOverride(person: user | null | undefined): boolean {
  const role = typeof person?.role === 'string' ? person.role.toLowerCase() : ''
  return ['owner', 'admin', 'manager'].some((word) => role.includes(word))
}

export function overridePrice(form: override_form): number {
  return form.new_price === '' ? 0 : Number(form.new_price)
}

export function canApplyOverride(form: override_form, selfAuthorized: boolean): boolean {
  const price = overridePrice(form)
  if (!Number.isFinite(price) || price < 0) return false
  return selfAuthorized || (form.approver_email.trim() !== '' && form.approver_password !== '')
}

/** The approval a cashier's override sends with the next sale. */
export function approvalOf(form: override_form): override_authorization {
  return {
    approver_email: form.approver_email.trim(),
    approver_password: form.approver_password,
    reason: form.reason.trim() || DEFAULT_OVERRIDE_REASON,
  }
}

/** No one can check an approver without the server: offline, an approver-needing override is refused. */
export function approvalUnreachable(browserOnline: boolean, syncStatus: sync_status | string): boolean {
  return !browserOnline || syncStatus === 'offline'
}
