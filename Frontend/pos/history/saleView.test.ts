// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { sale } from '@/retail/types'
import { saleBranchName } from './saleView'

describe('the branch a sale was made at', () => {
  const branches = [
    { id: 1, name: 'Tariq Road' },
    { id: '2', name: 'Clifton Outlet' },
  ]
  it.each([
    ['its branch id in the branch list', { branch_id: 2 }, 'Clifton Outlet'],
    ['an id sent as text', { branch_id: '1' }, 'Tariq Road'],
    ['the name the sale carries wins', { branch_id: 1, branch_name: 'Gulshan Branch' }, 'Gulshan Branch'],
    ['a nested branch record', { branch_id: 1, branch: { id: 3, name: 'Gulshan Branch' } }, 'Gulshan Branch'],
    ['a branch no longer listed', { branch_id: 9 }, null],
    ['no branch at all', {}, null],
    ['an empty branch id', { branch_id: '' }, null],
  ])('%s', (_case, fields, name) => {
    expect(saleBranchName(fields as sale, branches)).toBe(name)
  })
})
