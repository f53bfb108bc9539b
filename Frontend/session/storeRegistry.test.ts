// @vitest-environment node
import { describe, expect, it, vi } from 'vitest'
import { notifyBranchChange, notifyDemoMode, registerBranchChangeListener, registerDataStoreReset, registerDemoModeListener, resetDataStores } from './storeRegistry'

describe('resetDataStores', () => {
  it('runs the resets in the fixed order, then the others as they joined, one after another, past failures', async () => {
    const done: string[] = []
    const slow = (id: string) => async () => {
      await new Promise((settle) => setTimeout(settle, 5))
      done.push(id)
    }
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    // joined in an order unlike the reset order
    registerDataStoreReset('navigation', slow('navigation'))
    registerDataStoreReset('registerSessions', slow('registerSessions'))
    registerDataStoreReset('retail', () => {
      throw new Error('retail broke')
    })
    registerDataStoreReset('customers', slow('customers'))
    registerDataStoreReset('khata', async () => Promise.reject(new Error('khata broke')))
    registerDataStoreReset('notifications', slow('notifications'))
    registerDataStoreReset('branches', slow('branches'))

    await resetDataStores()

    expect(done).toEqual(['customers', 'notifications', 'navigation', 'registerSessions', 'branches'])
    expect(log.mock.calls.map(([message]) => message)).toEqual([
      '[QIVO Session] Failed resetting khata store:',
      '[QIVO Session] Failed resetting retail store:',
    ])
    log.mockRestore()
  })
})

describe('listeners', () => {
  it('tells every branch listener, a failing one stopping none', async () => {
    const heard: unknown[] = []
    registerBranchChangeListener('broken', () => {
      throw new Error('broken')
    })
    registerBranchChangeListener('rejecting', () => Promise.reject(new Error('later')))
    registerBranchChangeListener('retail', (id) => void heard.push(id))
    expect(() => notifyBranchChange('all')).not.toThrow()
    await Promise.resolve()
    expect(heard).toEqual(['all'])
  })

  it('tells demo listeners about a start and an end', () => {
    const heard: string[] = []
    registerDemoModeListener('a', { started: () => void heard.push('a started') })
    registerDemoModeListener('b', {
      started: () => {
        throw new Error('b broke')
      },
      ended: () => void heard.push('b ended'),
    })
    notifyDemoMode('started')
    notifyDemoMode('ended')
    expect(heard).toEqual(['a started', 'b ended'])
  })
})
