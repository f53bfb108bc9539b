import { afterEach, describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { DEFAULT_PRODUCT_IMAGE } from '@/common/imageUrl'
import type { product } from '@/retail/types'
import ProductTable from './ProductTable.vue'
import { emptyFilters, prepareRows } from './stockRules'

// A picture that fails to load falls back to the default picture, for every
// product showing that address, whatever rows the table shows by then.

const item = (id: number, image: string): product =>
  ({ id, name: `Item ${id}`, sku: `S-${id}`, image, category: '', subcategory: '', brand: '', cost: 50, price: 100, stock: 9, minStock: 2, unit: 'pcs', active: true }) as product

const RICE = '/demo/products/prod_10.webp'
const TEA = '/demo/products/prod_11.webp'
const catalogue = [item(1, RICE), item(2, TEA), item(3, RICE)]

function open(products: readonly product[]) {
  return mount(ProductTable, {
    props: { rows: prepareRows(products), filters: emptyFilters(), categories: [], subcategories: [], brands: [], filtered: false, loading: false, deleting: new Set<string>() },
    attachTo: document.body,
  })
}
const pictures = (wrapper: ReturnType<typeof open>) => wrapper.findAll('img.thumb').map((img) => img.attributes('src'))

afterEach(() => {
  document.body.innerHTML = ''
})

describe('product pictures that fail to load', () => {
  it.each([
    ['the first product', 0, [DEFAULT_PRODUCT_IMAGE, TEA, DEFAULT_PRODUCT_IMAGE]],
    ['the second product', 1, [RICE, DEFAULT_PRODUCT_IMAGE, RICE]],
  ])('a failure of %s replaces that address wherever it is shown', async (_name, failing, expected) => {
    const wrapper = open(catalogue)
    await wrapper.findAll('img.thumb')[failing].trigger('error')
    expect(pictures(wrapper)).toEqual(expected)
  })

  it('a failure reported by a row the filter took away marks the address that failed', async () => {
    const wrapper = open(catalogue)
    const gone = wrapper.findAll('img.thumb')[2]
    // The filter keeps only the tea; the third row's rice picture reports its failure afterwards.
    await wrapper.setProps({ rows: prepareRows([catalogue[1]]) })
    await gone.trigger('error')
    expect(pictures(wrapper)).toEqual([TEA])
    await wrapper.setProps({ rows: prepareRows(catalogue) })
    expect(pictures(wrapper)).toEqual([DEFAULT_PRODUCT_IMAGE, TEA, DEFAULT_PRODUCT_IMAGE])
  })
})

// The rows in view are only updated where what they show changed; every change must still reach them.
describe('rows kept in view while the list changes', () => {
  const names = (wrapper: ReturnType<typeof open>) => wrapper.findAll('.product-name').map((cell) => cell.text())
  const statuses = (wrapper: ReturnType<typeof open>) => wrapper.findAll('.status-pill').map((pill) => pill.text())
  const deleteDisabled = (wrapper: ReturnType<typeof open>) =>
    wrapper.findAll('button[aria-label="Delete Product"]').map((button) => (button.element as HTMLButtonElement).disabled)

  it.each<[string, (rows: ReturnType<typeof prepareRows>) => Record<string, unknown>, (wrapper: ReturnType<typeof open>) => unknown, unknown]>([
    ['a deletion under way disables only that row’s delete button', () => ({ deleting: new Set(['2']) }), deleteDisabled, [false, true, false]],
    ['the same products in another order', (rows) => ({ rows: [...rows].reverse() }), names, ['Item 3', 'Item 2', 'Item 1']],
    [
      'a product the store changed shows its new stock',
      () => ({ rows: prepareRows([{ ...catalogue[0], stock: 0 }, catalogue[1], catalogue[2]]) }),
      statuses,
      ['Out of Stock', 'In Stock', 'In Stock'],
    ],
  ])('%s', async (_label, change, read, expected) => {
    const rows = prepareRows(catalogue)
    const wrapper = mount(ProductTable, {
      props: { rows, filters: emptyFilters(), categories: [], subcategories: [], brands: [], filtered: false, loading: false, deleting: new Set<string>() },
      attachTo: document.body,
    })
    await wrapper.setProps(change(rows))
    expect(read(wrapper)).toEqual(expected)
  })

  it('enables the delete button again when the deletion ends', async () => {
    const wrapper = open(catalogue)
    await wrapper.setProps({ deleting: new Set(['1']) })
    await wrapper.setProps({ deleting: new Set<string>() })
    expect(deleteDisabled(wrapper)).toEqual([false, false, false])
  })
})
