import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import type { sale } from '@/retail/types'
import { shopHeading, type shop_heading } from '../receipt/shopHeading'
import ReprintSlip from './ReprintSlip.vue'
import { formatSaleStatus, saleDateText, statusTone } from './saleView'

const DETAILS = { address: 'Shop 4, Tariq Road, Karachi', phone: '021 3455 8899' }
const SHOP = shopHeading('Marlune Mart', DETAILS)

const SALE: sale = {
  invoice_number: 'INV-00004821',
  created_at: '2026-03-14T21:30:00Z', // 02:30 on 15 March in Karachi
  date: '2026-03-14',
  customer: { id: 4, name: 'Ayesha Khan', phone: '0300-1234567' },
  payment_method: 'Cash',
  subtotal: 2700,
  discount: 100,
  tax: 270,
  total: 2870,
  items: [
    { id: 1, product_name: 'Tapal Danedar 950g', quantity: 1, total: 1450 },
    { id: 2, product: { name: 'Basmati Rice' }, quantity: 2.5, unit_price: 500 },
  ],
}

function slip(sale: sale = SALE, heading: shop_heading = SHOP, returnPolicy = '') {
  return mount(ReprintSlip, { props: { sale, heading, returnPolicy } })
}

const rows = (wrapper: ReturnType<typeof slip>) =>
  wrapper.findAll('[data-row]').map((row) => [row.attributes('data-row'), row.findAll('span').map((s) => s.text())])

describe('reprint slip', () => {
  it.each([
    ['name, address and telephone', DETAILS, ['MARLUNE MART', 'Shop 4, Tariq Road, Karachi', 'Tel: 021 3455 8899']],
    ['no phone', { ...DETAILS, phone: '' }, ['MARLUNE MART', 'Shop 4, Tariq Road, Karachi']],
    ['no address', { ...DETAILS, address: '' }, ['MARLUNE MART', 'Tel: 021 3455 8899']],
    ['neither', { address: '', phone: '' }, ['MARLUNE MART']],
  ])('is headed with the shop\'s own details, a line it has not set left out: %s', (_case, details, lines) => {
    const wrapper = slip(SALE, shopHeading('Marlune Mart', details))
    expect(wrapper.findAll('.slip-head > div').map((e) => e.text())).toEqual(lines)
    expect(wrapper.text()).not.toMatch(/QIVO RETAIL STORE|\+92/)
  })

  it('prints the sale\'s lines, and the tax between the discount and the total so the figures add up', () => {
    const wrapper = slip()
    expect(wrapper.text()).toContain('Inv: INV-00004821')
    expect(wrapper.text()).toContain('15 Mar 2026')
    expect(wrapper.text()).toContain('Cust: Ayesha Khan')
    expect(wrapper.findAll('tbody tr').map((tr) => tr.findAll('td').map((td) => td.text()))).toEqual([
      ['Tapal Danedar 950g', '1', 'Rs. 1,450'],
      ['Basmati Rice', '2.5', 'Rs. 1,250'],
    ])
    expect(rows(wrapper)).toEqual([
      ['subtotal', ['Subtotal:', 'Rs. 2,700']],
      ['discount', ['Discount:', '− Rs. 100']],
      ['tax', ['VAT (10%):', 'Rs. 270']],
      ['total', ['TOTAL:', 'Rs. 2,870']],
    ])
  })

  it.each<[string, Record<string, unknown>, string | null]>([
    ['its values', { variation_sku: 'SBR-5', variation_attributes: { Size: '5 kg', Bag: 'Jute' } }, '5 kg / Jute'],
    ['its SKU when the server lists no values', { variation_sku: 'SBR-5' }, 'SBR-5'],
    ['values of one size, ignoring blank ones', { variation_attributes: { Size: ' 1 kg ', Bag: '' } }, '1 kg'],
    ['nothing for a line of the product itself', {}, null],
  ])('names under the item the size its line sold: %s', (_case, fields, size) => {
    const wrapper = slip({ ...SALE, items: [{ id: 1, product_name: 'Sella Basmati Rice', quantity: 1, total: 1800, ...fields }] })
    const cell = wrapper.find('tbody .slip-item-name')
    const shown = cell.find('.slip-item-size')
    expect([cell.find('.clamped-text').text(), shown.exists() ? shown.text() : null]).toEqual(['Sella Basmati Rice', size])
  })

  it.each([
    ['a sale listed without its tax shows what makes the figures agree', { subtotal: 1000, discount: 0, tax: undefined, total: 1100 }, [['subtotal', 'Rs. 1,000'], ['tax', 'Rs. 100'], ['total', 'Rs. 1,100']]],
    ['no tax and no discount: neither line', { subtotal: 1000, discount: 0, tax: undefined, total: 1000 }, [['subtotal', 'Rs. 1,000'], ['total', 'Rs. 1,000']]],
    ['no subtotal: the lines add up to it', { subtotal: undefined, discount: undefined, tax: undefined, total: undefined, total_amount: 2700 }, [['subtotal', 'Rs. 2,700'], ['total', 'Rs. 2,700']]],
    ['fractions stay exact', { subtotal: 0.3, discount: 0.1, tax: 0.03, total: 0.23 }, [['subtotal', 'Rs. 0.3'], ['discount', '− Rs. 0.1'], ['tax', 'Rs. 0.03'], ['total', 'Rs. 0.23']]],
  ])('totals: %s', (_case, fields, expected) => {
    const wrapper = slip({ ...SALE, ...fields })
    expect(rows(wrapper).map(([row, spans]) => [row, (spans as string[])[1]])).toEqual(expected)
  })

  it('for a walk-in sale without an invoice number: no customer name, no bars', () => {
    const wrapper = slip({ ...SALE, invoice_number: '', customer: null, customer_name: '' })
    expect(wrapper.text()).toContain('Cust: Walk-in')
    expect(wrapper.find('svg').exists()).toBe(false)
  })

  it('draws the same eleven groups of three bars for every invoice, and the policy under them', () => {
    const wrapper = slip(SALE, SHOP, 'Exchange within 7 days with the original receipt.')
    const bars = wrapper.findAll('rect').map((r) => [Number(r.attributes('x')), Number(r.attributes('width'))])
    expect(bars).toHaveLength(33)
    expect(bars.slice(0, 3)).toEqual([[4, 2], [8, 1], [11, 3]])
    expect(bars.slice(-3)).toEqual([[124, 2], [128, 1], [131, 3]])
    expect(wrapper.find('svg').attributes('viewBox')).toBe('0 0 140 26')
    expect(wrapper.find('.slip-policy').text()).toBe('Exchange within 7 days with the original receipt.')
    expect(slip(SALE, SHOP, '').find('.slip-policy').exists()).toBe(false)
  })
})

describe('sale status and day', () => {
  it.each([
    ['completed', 'Completed', 'success'],
    ['partially_returned', 'Partially Returned', 'warning'],
    ['returned', 'Returned', 'danger'],
    ['cancelled', 'Cancelled', 'danger'],
    [undefined, 'Completed', 'success'],
    ['on_hold', 'On_hold', 'secondary'],
  ])('status %s reads %s', (status, label, tone) => {
    expect([formatSaleStatus(status), statusTone(status)]).toEqual([label, tone])
  })

  it.each([
    ['the instant it was made, in local time', { created_at: '2026-03-14T21:30:00Z', date: '2026-03-14' }, '15 Mar 2026'],
    ['a date text alone is that local day', { date: '2026-03-14' }, '14 Mar 2026'],
    ['nothing readable', { date: 'soon' }, '-'],
  ])('the day of a sale: %s', (_case, fields, text) => {
    expect(saleDateText(fields)).toBe(text)
  })
})
