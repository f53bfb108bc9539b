// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { apiClient } from '@/session/apiClient'
import { heldCartsKey } from './heldCarts'
import { getTenantContext } from './tenant'

const headers = apiClient.defaults.headers.common as Record<string, unknown>

beforeEach(() => localStorage.clear())
afterEach(() => {
  delete headers['X-Branch-ID']
  localStorage.clear()
})

describe('the tenant branch', () => {
  it.each([
    ['the stored user branch, whatever the header says', { id: 4, branch_id: 3 }, '2', 3],
    ['the branch requests are sent for when no user is stored (a demo)', null, '2', 2],
    ['branch 1 when neither is known', null, undefined, 1],
    ['branch 1 for a header that is no id', null, 'all', 1],
  ])('is %s', (_case, person, header, expected) => {
    if (person) localStorage.setItem('qivo_user', JSON.stringify(person))
    if (header !== undefined) headers['X-Branch-ID'] = header
    expect(getTenantContext().branchId).toBe(expected)
  })

  it('keeps the held carts of each branch chosen in a demo apart', () => {
    localStorage.setItem('qivo_demo_mode', 'multi')
    headers['X-Branch-ID'] = '2'
    const second = heldCartsKey()
    headers['X-Branch-ID'] = '3'
    expect([second, heldCartsKey()]).toEqual(['qivo_held_carts_demo_multi_2', 'qivo_held_carts_demo_multi_3'])
  })
})

describe('the held carts key', () => {
  it.each([
    ['a business and branch', { qivo_business_id: '7', qivo_user: { id: 4, business_id: 7, branch_id: 2 } }, 'qivo_held_carts_7_2'],
    ["the user's business when none is stored apart", { qivo_user: { id: 4, business_id: 9, branch_id: 1 } }, 'qivo_held_carts_9_1'],
    ['business 1 for a session without a business id', { qivo_token: 't', qivo_user: { id: 4 } }, 'qivo_held_carts_1_1'],
    ['the single-store demo its own', { qivo_demo_mode: 'single' }, 'qivo_held_carts_demo_single_1'],
    ['the multi-branch demo its own', { qivo_demo_mode: 'multi' }, 'qivo_held_carts_demo_multi_1'],
    ['a demo its own even beside a stale business id', { qivo_demo_mode: 'single', qivo_business_id: '1' }, 'qivo_held_carts_demo_single_1'],
    ['no demo for a flag of another kind', { qivo_demo_mode: 'other', qivo_user: { id: 4, business_id: 5 } }, 'qivo_held_carts_5_1'],
  ])('gives %s', (_case, stored, key) => {
    for (const [name, value] of Object.entries(stored)) localStorage.setItem(name, typeof value === 'string' ? value : JSON.stringify(value))
    expect(heldCartsKey()).toBe(key)
  })
})
