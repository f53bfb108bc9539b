// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { user } from '@/session/user'
import { approvalOf, approvalUnreachable, canApplyOverride, canSelfAuthorizeOverride, type override_form } from './overrideRules'

const person = (fields: Partial<user>): user => ({ id: 1, ...fields })

describe('canSelfAuthorizeOverride', () => {
  it.each([
    [{ role: 'Business Owner' }, true],
    [{ role: 'Branch Manager' }, true],
    [{ role: 'Inventory Manager' }, true],
    [{ role: 'super ADMIN' }, true],
    [{ role: 'Salesperson' }, false],
    [{ role: 'Accountant' }, false],
    [{ role: 'Cashier' }, false],
    [{ role: null, roles: [{ name: 'Branch Manager' }] }, false], // only `role` is trusted
    [{ roles: [{ name: 'Business Owner' }] }, false],
  ])('%j → %s', (fields, expected) => {
    expect(canSelfAuthorizeOverride(person(fields))).toBe(expected)
  })

  it('is false without a signed-in user', () => {
    expect(canSelfAuthorizeOverride(null)).toBe(false)
  })
})

const form = (fields: Partial<override_form>): override_form => ({
  new_price: 100, reason: '', approver_email: 'manager@marlune.test', approver_password: 'pin-1', ...fields,
})

describe('canApplyOverride', () => {
  it.each([
    [{ new_price: 0 }, false, true],
    [{ new_price: '' as const }, false, true], // an emptied field counts as 0
    [{ new_price: -1 }, false, false],
    [{ new_price: -0.01 }, true, false],
    [{ approver_email: '' }, false, false],
    [{ approver_email: '   ' }, false, false],
    [{ approver_password: '' }, false, false],
    [{ approver_email: '', approver_password: '' }, true, true],
    [{ new_price: Number.NaN }, true, false],
  ])('%j, self-authorised %s → %s', (fields, self, expected) => {
    expect(canApplyOverride(form(fields), self)).toBe(expected)
  })
})

describe('approvalOf', () => {
  it.each([
    ['', 'Cashier counter override'],
    ['   ', 'Cashier counter override'],
    [' Damaged box ', 'Damaged box'],
  ])('reason %j is sent as %j', (reason, sent) => {
    expect(approvalOf(form({ reason, approver_email: ' manager@marlune.test ' }))).toEqual({
      approver_email: 'manager@marlune.test',
      approver_password: 'pin-1',
      reason: sent,
    })
  })
})

describe('approvalUnreachable', () => {
  it.each([
    [true, 'synced', false],
    [true, 'attention', false],
    [false, 'synced', true],
    [true, 'offline', true],
  ])('browser online %s, sync %s → %s', (online, status, expected) => {
    expect(approvalUnreachable(online, status)).toBe(expected)
  })
})
