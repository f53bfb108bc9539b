// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest'
import { closeTenantDatabase, openTenantDatabase, setTenantDatabaseDriver } from './tenantDatabase'

describe('the local database door', () => {
  afterEach(() => {
    setTenantDatabaseDriver(null)
    vi.restoreAllMocks()
  })

  it('does nothing before a driver joins', async () => {
    await expect(openTenantDatabase(7)).resolves.toBeUndefined()
    await expect(closeTenantDatabase()).resolves.toBeUndefined()
  })

  it('hands the business id on as text', async () => {
    const open = vi.fn(async () => ({}))
    setTenantDatabaseDriver({ open, close: vi.fn(), discard: vi.fn() })
    await openTenantDatabase(7)
    expect(open).toHaveBeenCalledWith('7')
  })

  it.each([
    ['opening', () => openTenantDatabase('7'), '[QIVO Session] Failed opening the local database:'],
    ['closing', () => closeTenantDatabase(), '[QIVO Session] Failed closing the local database:'],
  ])('a failure while %s is logged, never thrown at the session', async (_name, act, message) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    setTenantDatabaseDriver({
      open: () => Promise.reject(new Error('quota exceeded')),
      close: () => {
        throw new Error('already closed')
      },
      discard: () => Promise.reject(new Error('blocked')),
    })
    await expect(act()).resolves.toBeUndefined()
    expect(log).toHaveBeenCalledWith(message, expect.any(Error))
  })
})
