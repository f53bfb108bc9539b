// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { useNavigationStore, type branch } from '@/frame/navigation'
import { useRetailStore } from '@/retail/retailStore'
import type { product } from '@/retail/types'
import { mountInCounter, recordToasts, type mounted_in_counter } from '../counterHarness.testkit'
import HeldCartsControls from './HeldCartsControls.vue'

const item = (id: number, price: number) => ({ id, name: `Item ${id}`, price, stock: 100 }) as unknown as product
const branchOf = (id: number): branch => ({ id, name: `Branch ${id}`, status: 'active' })

let toasts: ReturnType<typeof recordToasts>
let mounted: mounted_in_counter
beforeEach(() => {
  localStorage.setItem('qivo_user', JSON.stringify({ id: 5, name: 'Sana', business_id: 3, branch_id: 2 }))
  toasts = recordToasts()
})
afterEach(() => {
  mounted?.wrapper.unmount()
  vi.restoreAllMocks()
  document.body.innerHTML = ''
  localStorage.clear()
})

async function controls(branches = 1) {
  mounted = await mountInCounter(HeldCartsControls)
  const navigation = useNavigationStore()
  navigation.branches = Array.from({ length: branches }, (_, i) => branchOf(i + 1))
  navigation.fetchStatus = 'SUCCESS'
  await nextTick()
  return { ...mounted, retail: useRetailStore() }
}

const button = (id: string) => document.getElementById(id) as HTMLButtonElement
const dialog = (id: string) => document.getElementById(id)
const text = (element: Element | null) => element!.textContent!.replace(/\s+/g, ' ').trim()

async function click(element: HTMLElement) {
  element.click()
  await nextTick()
}

describe('Hold and Held buttons', () => {
  it('Hold waits for a line; Held counts the carts of this branch', async () => {
    vi.spyOn(window, 'prompt').mockReturnValue('Table 4')
    const { retail } = await controls()
    expect(button('btn-hold-cart').title).toBe('Hold Active Cart')
    expect(button('btn-held-carts').title).toBe('View Held Carts')
    expect(button('btn-hold-cart').disabled).toBe(true)
    expect(text(button('btn-held-carts'))).toBe('Held (0)')

    retail.addToCart(item(1, 100))
    await nextTick()
    expect(button('btn-hold-cart').disabled).toBe(false)
    await click(button('btn-hold-cart'))
    expect(window.prompt).toHaveBeenCalledWith('Optional hold note (e.g. Customer stepped out, Table 4):', '')
    expect(text(button('btn-held-carts'))).toBe('Held (1)')
    expect(button('btn-hold-cart').disabled).toBe(true)
    expect(toasts[0]![0]).toBe('success')
  })

  it('Held reads the stored list again before opening it (a hold made in another window shows up)', async () => {
    const { retail } = await controls()
    retail.addToCart(item(1, 100))
    retail.holdCart('from the other window', null, 'Hina')
    retail.heldCarts = []
    await nextTick()
    expect(text(button('btn-held-carts'))).toBe('Held (0)')
    await click(button('btn-held-carts'))
    expect(text(button('btn-held-carts'))).toBe('Held (1)')
    expect(text(dialog('held-carts-dialog'))).toContain('from the other window')
  })
})

describe('held-cart list', () => {
  it.each([
    [1, 'Shared Cart Buffer', 'No held carts found.'],
    [2, 'Branch Shared Buffer — Active for current business & branch', 'No held carts in this branch buffer.'],
  ])('with %s active branch(es): subtitle "%s", empty text "%s"', async (branches, subtitle, empty) => {
    await controls(branches)
    await click(button('btn-held-carts'))
    const list = dialog('held-carts-dialog')!
    expect(list.querySelector('.app-dialog-title')!.textContent).toBe('Held Carts Buffer')
    expect(list.querySelector('.app-dialog-subtitle')!.textContent).toBe(subtitle)
    expect(text(list.querySelector('.app-dialog-body'))).toBe(empty)
  })

  it('shows each cart newest first, with its total with tax, as the order summary shows it', async () => {
    vi.useFakeTimers({ now: new Date('2026-03-05T16:07:00Z'), toFake: ['Date'] })
    const { retail } = await controls()
    retail.addToCart(item(1, 1250.5), undefined, 2)
    retail.addToCart(item(2, 99.75), undefined, 3)
    retail.cartDiscount = 100
    retail.holdCart('Customer stepped out', 9, 'Zainab Bibi')
    retail.addToCart(item(3, 40))
    retail.holdCart('', null, 'Walk-in Customer')
    vi.useRealTimers()
    await click(button('btn-held-carts'))

    const list = dialog('held-carts-dialog')!
    expect([...list.querySelectorAll('th')].map((th) => th.textContent)).toEqual(['Hold ID / Time', 'Customer / Note', 'Operator', 'Items & Total', 'Actions'])
    const cellText = (cell: Element) =>
      cell.children.length ? [...cell.children].map(text).filter(Boolean).join(' / ') : text(cell)
    const rows = [...list.querySelectorAll('tbody tr')].map((row) => [...row.querySelectorAll('td')].map(cellText))
    const [newer, older] = retail.heldCarts
    // 2501 + 299.25 = 2800.25, less 100, plus the tax of 280 (10 % before the discount) = 2980.25
    expect(rows).toEqual([
      [`${newer!.held_id} / Mar 5, 2026, 9:07 PM`, 'Walk-in Customer', 'Sana', 'Rs 44 / 1 item', 'Resume'],
      [`${older!.held_id} / Mar 5, 2026, 9:07 PM`, 'Zainab Bibi / Customer stepped out', 'Sana', 'Rs 2,980.25 / 2 items', 'Resume'],
    ])
    expect(list.querySelector('button[title="Resume Cart"]')).not.toBeNull()
    expect(list.querySelector('button[title="Discard"]')).not.toBeNull()
  })

  it('Close, the backdrop and Escape close it', async () => {
    await controls()
    for (const close of [
      () => [...dialog('held-carts-dialog')!.querySelectorAll('button')].find((b) => b.textContent!.trim() === 'Close')!.click(),
      () => (document.querySelector('.app-dialog-backdrop') as HTMLElement).click(),
      () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })),
    ]) {
      await click(button('btn-held-carts'))
      expect(dialog('held-carts-dialog')).not.toBeNull()
      close()
      await nextTick()
      expect(dialog('held-carts-dialog')).toBeNull()
    }
  })
})

describe('resume over a cart with lines', () => {
  it('asks with the item count, then "Hold Active Cart & Resume" parks the active cart and loads the held one', async () => {
    const { retail, state } = await controls()
    retail.addToCart(item(1, 100))
    retail.holdCart('', null, 'Walk-in Customer')
    retail.addToCart(item(2, 10), undefined, 3)
    retail.addToCart(item(3, 10), undefined, 2)
    await click(button('btn-held-carts'))
    await click(dialog('held-carts-dialog')!.querySelector<HTMLButtonElement>('button[title="Resume Cart"]')!)

    const ask = dialog('resume-held-dialog')!
    expect(ask.querySelector('.app-dialog-title')!.textContent).toBe('Active Cart Contains Items')
    expect(text(ask)).toContain('You currently have 5 item(s) in the active cart. What would you like to do before resuming the held cart?')
    expect(text(ask)).toContain('Saves current active items to buffer first, then resumes held cart.')
    expect(text(ask)).toContain('Discards active items and directly loads the selected held cart.')

    await click(button('btn-hold-and-resume'))
    expect(dialog('resume-held-dialog')).toBeNull()
    expect(dialog('held-carts-dialog')).toBeNull()
    expect(retail.cart.map((line) => line.productId)).toEqual(['1'])
    expect(retail.heldCarts.map((held) => held.customer_note)).toEqual(['Auto-held prior to resume'])
    expect(text(button('btn-held-carts'))).toBe('Held (1)')
    expect(state.customerType.value).toBe('walk_in')
  })

  it('Escape cancels the question alone and leaves the list open', async () => {
    const { retail } = await controls()
    retail.addToCart(item(1, 100))
    retail.holdCart('', null, '')
    retail.addToCart(item(2, 10))
    await click(button('btn-held-carts'))
    await click(dialog('held-carts-dialog')!.querySelector<HTMLButtonElement>('button[title="Resume Cart"]')!)
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    await nextTick()
    expect(dialog('resume-held-dialog')).toBeNull()
    expect(dialog('held-carts-dialog')).not.toBeNull()
    expect(retail.cart.map((line) => line.productId)).toEqual(['2'])
  })

  it('a discard asks first and says so', async () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true)
    const { retail } = await controls()
    retail.addToCart(item(1, 100))
    retail.holdCart('', null, '')
    await click(button('btn-held-carts'))
    await click(dialog('held-carts-dialog')!.querySelector<HTMLButtonElement>('button[title="Discard"]')!)
    expect(confirm).toHaveBeenCalledWith('Are you sure you want to discard this held cart?')
    expect(text(dialog('held-carts-dialog')!.querySelector('.app-dialog-body'))).toBe('No held carts found.')
    expect(toasts).toEqual([['info', 'Held cart discarded.']])
  })
})
