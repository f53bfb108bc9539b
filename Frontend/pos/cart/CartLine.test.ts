import { afterEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { useRetailStore } from '@/retail/retailStore'
import type { product } from '@/retail/types'
import { mountInCounter, recordToasts } from '../counterHarness.testkit'
import CartLineList from './CartLineList.vue'

/** A cart line whose price a cashier set with an approver's credentials, as the counter shows it. */

const oil = { id: 1, name: 'Cooking Oil 1L', price: 550, wholesalePrice: null, stock: 40, alternateBarcodes: [], unit: 'pcs' } as unknown as product
const APPROVAL = { approver_email: 'bilal@x.test', approver_password: 'secret', reason: 'Damaged box' }

afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

async function counterWithOil(byApprover: boolean, approved: boolean) {
  const mounted = await mountInCounter(CartLineList, { showMargin: false })
  const retail = useRetailStore()
  retail.products = [oil]
  retail.addToCart(oil, undefined, 2)
  retail.overrideItemPrice(retail.cart[0].cartItemId, 500, byApprover)
  if (approved) mounted.state.pendingOverrideAuthorization.value = { ...APPROVAL }
  await nextTick()
  return { ...mounted, retail, toasts: recordToasts() }
}

const notice = () => document.querySelector('[data-testid="line-approval"]')
const button = (text: string) => [...document.querySelectorAll('button')].find((b) => b.textContent?.trim().startsWith(text)) as HTMLButtonElement

describe('the approval notice on a cart line', () => {
  it.each([
    ['a cashier’s price whose approval is used', true, false, true],
    ['a cashier’s price still approved for the next sale', true, true, false],
    ['a manager’s own price', false, false, false],
  ])('%s', async (_case, byApprover, approved, shown) => {
    await counterWithOil(byApprover, approved)
    expect(!!notice()).toBe(shown)
    expect(document.body.textContent).toContain('Overridden')
  })

  it('comes once the sale attempt has used the approval', async () => {
    const { state } = await counterWithOil(true, true)
    state.pendingOverrideAuthorization.value = null
    await nextTick()
    expect(notice()?.textContent).toContain('Needs approval:')
    expect(notice()?.getAttribute('title')).toBe(
      "This price was set with a manager's approval, which is no longer at hand: a sale attempt used it, or the cart was held. Approve it again, or give the line its catalogue price.",
    )
  })

  it('"Approve again" opens the override dialog on the line', async () => {
    const { state, retail } = await counterWithOil(true, false)
    button('Approve again').click()
    expect(state.overrideTarget.value).toBe(retail.cart[0])
  })

  it('"Catalogue price" names the price and gives it to the line: no override, no notice', async () => {
    const { retail, toasts } = await counterWithOil(true, false)
    const use = button('Catalogue price')
    expect(use.textContent?.replace(/\s+/g, ' ').trim()).toBe('Catalogue price (Rs 550)')
    use.click()
    await nextTick()
    expect(retail.cart[0]).toMatchObject({ price: 550, quantity: 2 })
    expect(retail.cart[0].priceOverridden).toBeUndefined()
    expect(notice()).toBeNull()
    expect(document.body.textContent).not.toContain('Overridden')
    expect(toasts).toEqual([['success', "Unit price back to the catalogue's Rs 550"]])
  })
})
