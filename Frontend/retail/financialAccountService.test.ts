// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { getFinancialAccounts } from './financialAccountService'

const api = setUpApiServer({ business_id: 1 })

describe('financial accounts', () => {
  it.each([
    ['a bare list', (list: unknown[]) => list],
    ['a list under data', (list: unknown[]) => ({ data: list })],
  ])('reads %s', async (_case, wrap) => {
    const accounts = [{ id: 1, name: 'Main Cash Drawer', type: 'cash', balance: 5000, is_default: true, is_active: true }]
    api.server.override('GET', '/financial-accounts', () => ({ body: wrap(accounts) }))
    await expect(getFinancialAccounts()).resolves.toEqual(accounts)
  })

  it('lists the business\'s cash drawer and bank account', async () => {
    const accounts = await getFinancialAccounts()
    expect(accounts.map((a) => [a.type, a.is_default])).toEqual([['cash', true], ['bank', true]])
  })
})
