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
    headers['X-Branch-ID'] = '2'
    const second = heldCartsKey()
    headers['X-Branch-ID'] = '3'
    expect([second, heldCartsKey()]).toEqual(['qivo_held_carts_1_2', 'qivo_held_carts_1_3'])
  })
})
