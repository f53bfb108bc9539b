// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import ChallanDialog from './ChallanDialog.vue'
import type { challan } from './transferRecords'

const CHALLAN: challan = {
  transfer_number: 'ST-2026-0003',
  source_branch: { name: 'Tariq Road', address: 'Shop 4, Tariq Road', city: 'Karachi', phone: '021-3456789' },
  destination_branch: { name: 'Gulshan Branch', address: null, city: 'Karachi', phone: null },
  items: [
    { product_name: 'Gold Danedar Tea 900g', quantity_requested: '6.000', quantity_sent: '6.000', quantity_received: null },
    { product_name: 'Premium Dal Chana (loose)', quantity_requested: '1.250', quantity_sent: null, quantity_received: '1.250' },
  ],
}

const words = (element: Element | null) => (element?.textContent ?? '').replace(/\s+/g, ' ').trim()
/** The texts of an element's children, one per child. */
const pieces = (element: Element) => [...element.children].map(words)

afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

describe('the delivery challan', () => {
  it('shows the number, both branches, the numbered lines and the two signature lines', () => {
    const wrapper = mount(ChallanDialog, { props: { challan: CHALLAN }, attachTo: document.body })
    const paper = document.getElementById('printable-challan')!
    expect([words(paper.querySelector('h2')), words(paper.querySelector('.challan-number'))]).toEqual(['INTER-BRANCH STOCK TRANSFER CHALLAN', 'Challan #: ST-2026-0003'])
    expect([...paper.querySelectorAll('.party')].map(pieces)).toEqual([
      ['Dispatcher (Source):', 'Tariq Road', 'Shop 4, Tariq Road', 'Phone: 021-3456789'],
      ['Receiver (Destination):', 'Gulshan Branch', 'Karachi', 'Phone: -'],
    ])
    expect([...paper.querySelectorAll('tbody tr')].map((row) => [...row.querySelectorAll('td')].map(words))).toEqual([
      ['1', 'Gold Danedar Tea 900g', '6', '-'],
      ['2', 'Premium Dal Chana (loose)', '1.25', '1.25'],
    ])
    expect([...paper.querySelectorAll('th')].map(words)).toEqual(['#', 'Product Description', 'Qty Sent', 'Qty Received'])
    expect([...paper.querySelectorAll('.signature')].map(words)).toEqual(['Dispatched By / Signature', 'Received By / Signature'])
    wrapper.unmount()
  })

  it('prints the challan alone: no dialog header, no buttons, nothing else of the page', async () => {
    document.body.insertAdjacentHTML('beforeend', '<main id="page-behind">Transfer list</main>')
    const wrapper = mount(ChallanDialog, { props: { challan: CHALLAN }, attachTo: document.body })
    let printed: { root: string; hidden: boolean; buttons: number; header: boolean } | null = null
    vi.spyOn(window, 'print').mockImplementation(() => {
      const root = document.getElementById('qivo-print-root')!
      printed = {
        root: root.firstElementChild?.id ?? '',
        hidden: document.documentElement.classList.contains('qivo-print-mode'),
        buttons: root.querySelectorAll('button').length,
        header: words(root).includes('Delivery Challan / Stock Transfer Note') || words(root).includes('Transfer list'),
      }
      window.dispatchEvent(new Event('afterprint'))
    })
    const print = [...document.querySelectorAll('button')].find((button) => words(button) === 'Print')!
    print.click()
    expect(printed).toEqual({ root: 'printable-challan', hidden: true, buttons: 0, header: false })
    expect(document.getElementById('qivo-print-root')).toBeNull()
    wrapper.unmount()
  })
})
