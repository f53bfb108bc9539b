// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import type { ledger_entry } from '@/retail/customerRecords'
import { useToast } from '@/common/toast'
import { EXTERNAL_ADDRESS_MAX_LENGTH } from '@/common/externalAddress'
import CustomerAccount from './CustomerAccount.vue'

// Mounting an account with a long ledger twice over (in view, then whole for printing) is slow on a loaded machine.
vi.setConfig({ testTimeout: 20_000 })

afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

function longLedger(count: number): ledger_entry[] {
  return Array.from({ length: count }, (_, i) => ({
    id: i % 2 ? `payment-${i}` : `sale-${i}`,
    date: '2026-03-01',
    type: i % 2 ? 'Payment Received' : 'Credit Sale',
    debit: i % 2 ? 0 : 100,
    credit: i % 2 ? 50 : 0,
    status: 'posted',
    is_payment: i % 2 === 1,
    running_balance: 50 * Math.ceil((i + 1) / 2),
  }))
}

describe('printing the account', () => {
  it('prints every entry of the chosen filter, not only the rows a long ledger keeps in view', async () => {
    let printedRows = -1
    vi.spyOn(window, 'print').mockImplementation(() => {
      printedRows = document.querySelectorAll('#qivo-print-root .ledger-table tbody tr[data-index]').length
    })
    const wrapper = mount(CustomerAccount, {
      props: { customer: { id: 7, name: 'Zainab Bibi', outstanding: 250 }, entries: longLedger(200), loading: false, ledgerError: '', filter: 'payments' },
      attachTo: document.body,
    })
    await flushPromises()
    expect(document.querySelectorAll('.customer-account .ledger-table tbody tr[data-index]').length).toBeLessThan(100)
    await wrapper.findAll('button').find((b) => b.text() === 'Print Statement')!.trigger('click')
    await flushPromises()
    expect(printedRows).toBe(100)
    wrapper.unmount()
  })
})

describe('sending the statement through WhatsApp', () => {
  const account = (name: string) =>
    mount(CustomerAccount, {
      props: { customer: { id: 7, name, phone: '0300-1234567', outstanding: 250 }, entries: [], loading: false, ledgerError: '', filter: 'all' },
      attachTo: document.body,
    })
  const sendTo = async (name: string) => {
    const opened = vi.spyOn(window, 'open').mockReturnValue(null)
    const failed = vi.spyOn(useToast(), 'error').mockImplementation(() => undefined)
    const wrapper = account(name)
    await wrapper.findAll('button').find((b) => b.text() === 'WhatsApp')!.trigger('click')
    await flushPromises()
    wrapper.unmount()
    return { windows: opened.mock.calls.map(([url, target, features]) => [String(url).length > 100, target, features]), said: failed.mock.calls.map(([text]) => text) }
  }

  it('opens the click-to-chat link in a window of its own and says nothing more', async () => {
    expect(await sendTo('Zainab Bibi')).toEqual({ windows: [[true, '_blank', 'noopener,noreferrer']], said: [] })
  })

  it('tells the user when a long name makes the link longer than an address can be, and opens nothing', async () => {
    expect(await sendTo('Zainab '.repeat(EXTERNAL_ADDRESS_MAX_LENGTH / 7))).toEqual({
      windows: [],
      said: ["This statement is too long to send through WhatsApp. Shorten the customer's name or phone number, then send it again."],
    })
  })
})
