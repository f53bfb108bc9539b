// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { branch } from '@/session/branchContext'
import { branchLabel, branchLine } from '@/session/branchNames'
import { displayIdentity } from './identity'
import type { user } from '@/session/user'

const branches: branch[] = [
  { id: 1, name: 'Tariq Road', is_primary: 1, status: 'active', address: 'Shop 4, Tariq Road', city: 'Karachi' },
  { id: 2, name: 'Clifton Outlet', code: 'CLF', status: 'active', address: '', city: 'Karachi' },
  { id: 3, name: 'Saddar', status: 'active' },
]

describe('branch selector names', () => {
  it.each([
    ['all', 'All Stores'],
    [1, 'Main Store'],
    ['2', 'Clifton Outlet'],
    [9, 'All Stores'],
  ] as const)('scope %j reads %s', (scope, label) => {
    expect(branchLabel(scope, branches)).toBe(label)
  })

  it('the line under a branch is its address, else its city', () => {
    expect(branches.map(branchLine)).toEqual(['Shop 4, Tariq Road', 'Karachi', null])
  })
})

describe('who the user menu shows', () => {
  it.each([
    [{ id: 1, name: 'hina Qureshi', email: 'hina@shop.pk', role: 'Business Owner' }, false, ['hina Qureshi', 'hina@shop.pk', 'Business Owner', 'H']],
    [{ id: 1, name: 'Usman', roles: [{ name: 'Accountant' }] }, false, ['Usman', 'admin@qivo.local', 'Accountant', 'U']],
    [null, true, ['Demo Administrator', 'demo.admin@qivo.local', 'Store Owner (Demo)', 'D']],
    [null, false, ['Administrator', 'admin@qivo.local', 'Business Owner', 'A']],
  ] as const)('%j (demo %s)', (person, demo, [name, email, role, initial]) => {
    expect(displayIdentity(person as user | null, demo)).toEqual({ name, email, role, initial })
  })
})
