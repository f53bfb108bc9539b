import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { endDemo } from './demoEnd'
import { setTenantDatabaseDriver } from './tenantDatabase'

const discard = vi.fn(async (_tenants: readonly string[]) => undefined)

beforeEach(() => {
  localStorage.clear()
  discard.mockClear()
  setTenantDatabaseDriver({ open: async () => undefined, close: () => undefined, discard })
})
afterEach(() => setTenantDatabaseDriver(null))

/** What a device holds after a demo of each kind and a real business (12) that used it before. */
const DEMO_KEYS = {
  qivo_demo_mode: 'multi',
  QIVO_Store_Biz_demo_single: '{"qivo_packed":1}',
  QIVO_Store_Biz_demo_single_journal: '[]',
  QIVO_Store_Biz_demo_multi: '{"qivo_packed":1}',
  QIVO_Store_Biz_demo_multi_journal: '[]',
  qivo_held_carts_demo_single_1: '[]',
  qivo_held_carts_demo_multi_3: '[]',
}
const DEVICE_AND_SESSION_KEYS = {
  qivo_token: 'real-token',
  qivo_user: '{"id":4,"business_id":12}',
  qivo_business_id: '12',
  qivo_business_name: 'Marlune Mart',
  qivo_held_carts_12_1: '[{"held_id":"HOLD-1"}]',
  qivo_held_carts_1_1: '[{"held_id":"HOLD-2"}]',
  qivo_device_id: 'device-7',
  qivoRememberedEmail: 'hina@example.test',
  qivo_receipt_paper_size: '58mm',
  qivo_recent_purchase_numbers: '["PO-1-2"]',
  qivo_pending_sync_count: '2',
  QIVO_Store_Biz_12: 'kept',
  QIVO_Store_Biz_demo: 'kept',
}

function store(entries: Record<string, string>): void {
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value)
}

const storedEntries = () => Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)]))

describe('the end of a demo', () => {
  it('clears every key the demo kept, and no key of a session, of a business or of the device', () => {
    store({ ...DEMO_KEYS, ...DEVICE_AND_SESSION_KEYS })
    endDemo()
    expect(storedEntries()).toEqual(DEVICE_AND_SESSION_KEYS)
  })

  it.each([
    ['the sandbox\'s', 'demo_session_1765432100000', null],
    ['a server\'s', '57', '57'],
  ])('clears the register session id the counter held when it is %s', (_case, id, left) => {
    store({ qivo_demo_mode: 'single', qivo_active_session_id: id })
    endDemo()
    expect(localStorage.getItem('qivo_active_session_id')).toBe(left)
  })

  it('deletes both demos\' local databases', () => {
    endDemo()
    expect(discard).toHaveBeenCalledWith(['demo_single', 'demo_multi'])
  })
})
