// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { loadShopDetails } from '@/pos/receipt/shopHeading'
import { PAPER_SIZE_KEY } from '@/session/localKeys'
import ReceiptsView from './ReceiptsView.vue'
import { defaultSettings } from '@/e2e/fake-server/routes/settings'
import { RETURN_POLICY_KEY } from './receiptTemplate'
import { recordToasts } from '@/common/toastRecorder.testkit'

const api = setUpApiServer({ business_id: 1 })
let wrapper: VueWrapper | null = null
let toasts: ReturnType<typeof recordToasts>

beforeEach(() => {
  api.server.db.products = [
    { id: 5, business_id: 1, name: 'Tapal Danedar 950g', sku: 'TAP-950', barcode: '8964000111222', price: 1450, stock: 10 },
    { id: 6, business_id: 1, name: 'Loose Sugar', sku: '', barcode: '', price: 160, stock: 10 },
  ]
  toasts = recordToasts()
})
afterEach(() => {
  wrapper?.unmount()
  wrapper = null
  document.body.innerHTML = ''
  vi.restoreAllMocks()
})

// A busy machine answers the fake server late; nothing here depends on how late.
const PATIENT = { timeout: 10_000 }

/** Opens the page once both the catalogue and the stored template are in, so no request outlives the test. */
async function open() {
  const pinia = createPinia()
  setActivePinia(pinia)
  wrapper = mount(ReceiptsView, { global: { plugins: [pinia] }, attachTo: document.body })
  await vi.waitFor(() => expect(document.querySelectorAll('.sticker').length).toBe(24), PATIENT)
  await vi.waitFor(() => expect(wrapper!.find<HTMLFieldSetElement>('#rt-template').element.disabled).toBe(false), PATIENT)
  await flushPromises()
  const input = (id: string) => wrapper!.find<HTMLInputElement>(`#${id}`)
  const click = async (action: string) => {
    await wrapper!.find(`[data-action="${action}"]`).trigger('click')
    await flushPromises()
  }
  /** Waits for the save under way to be answered. */
  const saved = () => vi.waitFor(() => expect(toasts).not.toEqual([]), PATIENT)
  return { input, click, saved }
}

const posted = () => api.server.requestsTo('POST', '/settings').map((r) => r.body.settings)

describe('receipt template', () => {
  it('saves the template and the counter and the reprint read its heading and policy from it', async () => {
    const { input, click, saved } = await open()
    expect(input('rt-address').element.value).toBe('')
    await input('rt-address').setValue('Shop 9, Saddar, Karachi')
    await input('rt-phone').setValue('021 3256 7788')
    await input('rt-tax').setValue('NTN-7788990')
    await input('rt-policy').setValue('Exchange within 3 days.')
    await wrapper!.find('#rt-paper').setValue('58mm')
    await click('save-settings')
    await saved()
    expect(posted()).toHaveLength(1)
    expect(posted()[0]).toMatchObject({ receipt_footer: 'Exchange within 3 days.', show_tax_number: true })
    expect(localStorage.getItem(PAPER_SIZE_KEY)).toBe('58mm')
    expect(toasts).toEqual([['success', 'Receipt & Invoice template settings saved successfully!']])
    expect(await loadShopDetails()).toEqual({ address: 'Shop 9, Saddar, Karachi', phone: '021 3256 7788', taxNumber: 'NTN-7788990', returnPolicy: 'Exchange within 3 days.' })
  })

  it('shows a failed save as a failure and keeps the edits and the chosen paper size', async () => {
    api.server.override('POST', '/settings', () => ({ status: 500, body: { message: 'Settings store is read-only.' } }))
    localStorage.setItem(RETURN_POLICY_KEY, 'old')
    const { input, click, saved } = await open()
    await input('rt-store-name').setValue('Noor Mart')
    await wrapper!.find('#rt-paper').setValue('A4')
    await click('save-settings')
    await saved()
    expect(toasts).toEqual([['error', 'Settings store is read-only.']])
    expect(input('rt-store-name').element.value).toBe('Noor Mart')
    expect(localStorage.getItem(PAPER_SIZE_KEY)).toBe('A4')
    expect(localStorage.getItem(RETURN_POLICY_KEY)).toBeNull()
    expect(wrapper!.find('[data-action="save-settings"]').attributes('disabled')).toBeUndefined()
  })

  it.each([
    [false, 0],
    [true, 1],
  ])('reset answered %s sends %i saves', async (answer, saves) => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(answer)
    const { input, click, saved } = await open()
    await input('rt-store-name').setValue('Noor Mart')
    await click('reset-defaults')
    if (answer) await saved()
    expect(confirm).toHaveBeenCalledWith('Reset receipt settings to default template?')
    expect(posted()).toHaveLength(saves)
    expect(input('rt-store-name').element.value).toBe(answer ? 'QIVO RETAIL STORE' : 'Noor Mart')
  })

  it('takes no typing or save until the stored template is in', async () => {
    api.server.db.settings = { ...defaultSettings(), receipt_settings: { storeName: 'Noor Mart' } }
    api.server.fault('GET', '/settings', { kind: 'delay', ms: 300 })
    const pinia = createPinia()
    setActivePinia(pinia)
    wrapper = mount(ReceiptsView, { global: { plugins: [pinia] }, attachTo: document.body })
    await flushPromises()
    const form = wrapper.find<HTMLFieldSetElement>('#rt-template')
    expect(form.element.disabled).toBe(true)
    for (const action of ['save-settings', 'reset-defaults']) expect(wrapper.find(`[data-action="${action}"]`).attributes('disabled')).toBeDefined()
    await vi.waitFor(() => expect(form.element.disabled).toBe(false), PATIENT)
    expect(wrapper.find<HTMLInputElement>('#rt-store-name').element.value).toBe('Noor Mart')
    await vi.waitFor(() => expect(document.querySelectorAll('.sticker').length).toBe(24), PATIENT)
    expect(wrapper.find('[data-action="save-settings"]').attributes('disabled')).toBeUndefined()
  })

  it('narrows the preview for 58 mm paper only', async () => {
    await open()
    for (const [size, narrow] of [['58mm', true], ['A4', false], ['80mm', false]] as const) {
      await wrapper!.find('#rt-paper').setValue(size)
      expect(wrapper!.find('[data-preview="slip"]').classes().includes('slip-narrow')).toBe(narrow)
    }
  })
})

describe('label sheet', () => {
  it('opens on the first product with 24 scannable stickers of its barcode', async () => {
    await open()
    const first = document.querySelector('.sticker')!
    expect(first.querySelector('.sticker-code')!.textContent).toBe('8964000111222')
    expect(first.querySelector('svg')!.getAttribute('data-code')).toBe('8964000111222')
    expect(first.querySelector('.sticker-price')!.textContent).toBe('Rs. 1,450')
  })

  it.each([
    ['', 1, false],
    ['0', 1, false],
    ['101', 100, true],
    ['12', 12, false],
  ])('a quantity of %j gives %i stickers', async (typed, count, note) => {
    const { input } = await open()
    await input('label-quantity').setValue(typed)
    expect(document.querySelectorAll('.sticker')).toHaveLength(count)
    expect(wrapper!.find('.label-note').exists()).toBe(note)
  })

  it('falls back to the product id as the code of a product without barcode or SKU', async () => {
    await open()
    await wrapper!.find('#label-product').setValue('6')
    expect(document.querySelector('.sticker-code')!.textContent).toBe('PROD-6')
    expect(document.querySelector('.sticker svg')).not.toBeNull()
  })

  it('prints the sticker grid alone', async () => {
    const print = vi.spyOn(window, 'print').mockImplementation(() => {
      const root = document.getElementById('qivo-print-root')!
      expect(root.classList.contains('label-sheet-print')).toBe(true)
      expect(root.children).toHaveLength(1)
      expect(root.firstElementChild!.id).toBe('labelPrintArea')
      expect(root.querySelectorAll('.sticker')).toHaveLength(24)
      expect(document.documentElement.classList.contains('qivo-print-mode')).toBe(true)
    })
    const { click } = await open()
    await click('print-labels')
    expect(print).toHaveBeenCalledTimes(1)
    window.dispatchEvent(new Event('afterprint'))
    expect(document.getElementById('qivo-print-root')).toBeNull()
  })
})
