import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { defineComponent } from 'vue'
import { createMemoryHistory, createRouter } from 'vue-router'
import InventryView from './InventryView.vue'

// The page frame: the section and header from `tab`, the stock presets and
// the product form from the address, and the order of the first loads.

const calls = vi.hoisted(() => [] as string[])
vi.mock('@/retail/catalogueService', () => {
  const answer = (name: string, body: unknown) => async () => {
    calls.push(`${name} asked`)
    await new Promise((resolve) => setTimeout(resolve, 5))
    calls.push(`${name} answered`)
    return body
  }
  return {
    catalogueService: {
      listCategories: answer('categories', [{ id: 1, name: 'Grocery' }]),
      listSubcategories: answer('subcategories', []),
      listBrands: answer('brands', []),
      listProducts: answer('products', [{ id: 1, name: 'Rice', sku: 'R-1', selling_price: 100, stock: 3, min_stock: 5 }]),
    },
  }
})

const Other = defineComponent({ render: () => null })

async function openAt(path: string) {
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/inventry', alias: '/inventory', component: InventryView },
      { path: '/products', component: InventryView },
      { path: '/:rest(.*)*', component: Other },
    ],
  })
  await router.push(path)
  const wrapper = mount({ template: '<router-view />' }, { global: { plugins: [router, createPinia()] }, attachTo: document.body })
  await vi.waitFor(() => expect(calls).toContain('products answered'))
  await flushPromises()
  return { wrapper, router }
}

beforeEach(() => {
  setActivePinia(createPinia())
  calls.length = 0
})
afterEach(() => {
  document.body.innerHTML = ''
})

describe('the inventory page frame', () => {
  it.each([
    ['/inventry', 'Inventory & Product Hub', 'Master Control', true, 'product-section'],
    ['/inventry?tab=products', 'Inventory & Product Hub', 'Master Control', true, 'product-section'],
    ['/inventory?tab=categories', 'Categories', 'Directory', false, 'category-section'],
    ['/products?tab=brands', 'Brands', 'Partners', false, 'brand-section'],
    ['/inventry?tab=stock', 'Inventory & Product Hub', 'Master Control', false, null],
  ])('%s shows the header "%s"', async (path, title, badge, addButton, section) => {
    const { wrapper } = await openAt(path)
    expect(wrapper.get('.head-title').text()).toBe(title)
    expect(wrapper.get('.head-badge').text()).toBe(badge)
    expect(wrapper.find('.head-add').exists()).toBe(addButton)
    for (const id of ['product-section', 'category-section', 'brand-section']) expect(wrapper.find(`[data-testid="${id}"]`).exists()).toBe(id === section)
  })

  it('loads categories, subcategories, brands and products one after the other', async () => {
    await openAt('/inventry')
    expect(calls).toEqual([
      'categories asked', 'categories answered', 'subcategories asked', 'subcategories answered',
      'brands asked', 'brands answered', 'products asked', 'products answered',
    ])
  })

  it.each([
    ['/inventry?filter=low-stock', 'low_stock'],
    ['/inventry?stock=out_of_stock', 'out_of_stock'],
    ['/inventry?filter=in-stock&stock=low', 'in_stock'],
    ['/inventry?filter=everything', ''],
  ])('%s presets the stock and status filters to %j', async (path, preset) => {
    const { wrapper } = await openAt(path)
    const value = (label: string) => (wrapper.get(`select[aria-label="${label}"]`).element as HTMLSelectElement).value
    expect([value('Filter by stock'), value('Filter by status')]).toEqual([preset, preset])
  })

  it('applies a new preset from the address, keeping the other filters, when the section changes and back', async () => {
    const { wrapper, router } = await openAt('/inventry?tab=products')
    await wrapper.get('input[placeholder="Filter Name / SKU..."]').setValue('rice')
    await router.push('/inventry?tab=products&filter=low')
    await flushPromises()
    expect((wrapper.get('select[aria-label="Filter by status"]').element as HTMLSelectElement).value).toBe('low_stock')
    await router.push('/inventry?tab=brands')
    await router.push('/inventry?tab=products&filter=low')
    await flushPromises()
    expect((wrapper.get('input[placeholder="Filter Name / SKU..."]').element as HTMLInputElement).value).toBe('rice')
  })

  it.each([
    ['/inventry?action=add&tab=products', '/inventry?tab=products'],
    ['/inventry?modal=add', '/inventry?modal=add'],
  ])('%s opens the empty product form; closing it leaves %s', async (path, after) => {
    const { router } = await openAt(path)
    const dialog = document.querySelector('#product-form-dialog')!
    expect(dialog.querySelector('.app-dialog-title')!.textContent).toBe('Add New Inventory Product')
    ;(dialog.querySelector('.app-dialog-foot .btn-outline-secondary') as HTMLButtonElement).click()
    await flushPromises()
    expect(document.querySelector('#product-form-dialog')).toBeNull()
    expect(router.currentRoute.value.fullPath).toBe(after)
  })

  it('"Clear Filters" after a preset leaves only the section in the address and every row', async () => {
    const { wrapper, router } = await openAt('/products?tab=products&filter=low&search=x')
    await wrapper.get('.table-card-head .btn-outline-danger').trigger('click')
    await flushPromises()
    expect(router.currentRoute.value.fullPath).toBe('/products?tab=products')
    expect(wrapper.get('[data-testid="table-footer"]').text()).toBe('Showing 1 of 1 products')
    expect(wrapper.find('.table-card-head .btn-outline-danger').exists()).toBe(false)
  })
})
