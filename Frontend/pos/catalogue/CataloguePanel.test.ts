import { afterEach, describe, expect, it, vi } from 'vitest'
import { watch } from 'vue'
import { flushPromises } from '@vue/test-utils'
import { useRetailStore } from '@/retail/retailStore'
import { mountInCounter } from '../counterHarness.testkit'
import CataloguePanel from './CataloguePanel.vue'
import { productOf } from './catalogueRules.testkit'

/** The search field and the chips against the address: typing is never undone by the address catching up. */

afterEach(() => {
  vi.useRealTimers()
  document.body.innerHTML = ''
})

async function panel(path = '/POS?tab=sales') {
  const mounted = await mountInCounter(CataloguePanel, { productsLoading: false, showMargin: false }, path)
  const input = mounted.wrapper.get<HTMLInputElement>('[data-testid="pos-search"]')
  return { ...mounted, input }
}

describe('search and the address', () => {
  it('reads the search and category from the address on mount', async () => {
    const { input, wrapper } = await panel('/POS?tab=sales&search=tea&category=drinks')
    expect(input.element.value).toBe('tea')
    expect(wrapper.get('.category-chip').classes()).not.toContain('active')
  })

  it('writes the trimmed text 250 ms after the last keystroke, replacing the entry', async () => {
    const { input, router } = await panel()
    vi.useFakeTimers()
    const replace = vi.spyOn(router, 'replace')
    await input.setValue('te')
    vi.advanceTimersByTime(200)
    await input.setValue(' tea ')
    vi.advanceTimersByTime(249)
    expect(replace).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    vi.useRealTimers()
    await flushPromises()
    expect(replace).toHaveBeenCalledTimes(1)
    expect(router.currentRoute.value.fullPath).toBe('/POS?tab=sales&search=tea')
    expect(input.element.value).toBe(' tea ')
  })

  it('keeps what was typed while the address was catching up', async () => {
    const { input, router } = await panel()
    vi.useFakeTimers()
    await input.setValue('te')
    vi.advanceTimersByTime(250)
    // The replace for "te" is under way when the next letters come.
    await input.setValue('tea ')
    vi.useRealTimers()
    await flushPromises()
    expect(router.currentRoute.value.query.search).toBe('te')
    expect(input.element.value).toBe('tea ')
  })

  it('a navigation away that waits for its screen is not undone by the pending update', async () => {
    const { input, router } = await panel()
    let screenLoaded!: () => void
    router.addRoute({ path: '/transfers', component: () => new Promise((resolve) => (screenLoaded = () => resolve({ render: () => null }))) })
    vi.useFakeTimers()
    await input.setValue('canola')
    const leaving = router.push('/transfers')
    await vi.advanceTimersByTimeAsync(300)
    vi.useRealTimers()
    screenLoaded()
    await leaving
    await flushPromises()
    expect(router.currentRoute.value.fullPath).toBe('/transfers')
  })

  it('an address changed from outside sets the text, and an address without search leaves it', async () => {
    const { input, router } = await panel('/POS?tab=sales&search=tea')
    await router.push('/POS?tab=sales&search=milk')
    await flushPromises()
    expect(input.element.value).toBe('milk')
    await router.push('/POS?tab=sales')
    await flushPromises()
    expect(input.element.value).toBe('milk')
  })

  it('a chip pushes a new entry with the text as typed, and All Products removes the category', async () => {
    const { input, router, wrapper } = await panel()
    await router.replace('/POS?tab=sales&search=old')
    await flushPromises()
    await input.setValue('sugar')
    const push = vi.spyOn(router, 'push')
    // Chips come from the catalogue: none is loaded, so only All Products stands.
    await wrapper.get('.category-chip').trigger('click')
    await flushPromises()
    expect(push).toHaveBeenCalledTimes(1)
    expect(router.currentRoute.value.fullPath).toBe('/POS?tab=sales&search=sugar')
    expect(input.element.value).toBe('sugar')
  })
})

describe('the active chip', () => {
  const activeChips = (wrapper: Awaited<ReturnType<typeof panel>>['wrapper']) =>
    wrapper.findAll('.category-chip').filter((chip) => chip.classes('active')).map((chip) => chip.text())

  // Typing re-renders the panel; the chips must still follow every choice of category made around it.
  it.each([
    ['a chip chosen after typing', ['type:tea', 'chip:Drinks'], ['Drinks']],
    ['typing after a chip was chosen', ['chip:Drinks', 'type:te', 'type:tea'], ['Drinks']],
    ['another chip after typing', ['chip:Drinks', 'type:tea', 'chip:Snacks'], ['Snacks']],
    ['back to All Products', ['chip:Snacks', 'type:x', 'chip:All Products'], ['All Products']],
    ['the address names a category', ['type:tea', 'address:/POS?tab=sales&category=snacks'], ['Snacks']],
  ])('%s', async (_case, steps, expected) => {
    const { input, router, wrapper } = await panel()
    useRetailStore().categories = [
      { id: 1, name: 'Drinks' },
      { id: 2, name: 'Snacks' },
    ]
    await flushPromises()
    expect(activeChips(wrapper)).toEqual(['All Products'])
    for (const step of steps) {
      const [kind, value] = [step.slice(0, step.indexOf(':')), step.slice(step.indexOf(':') + 1)]
      if (kind === 'type') await input.setValue(value)
      else if (kind === 'chip') await wrapper.findAll('.category-chip').find((chip) => chip.text() === value)!.trigger('click')
      else await router.push(value)
      await flushPromises()
    }
    expect(activeChips(wrapper)).toEqual(expected)
    expect(wrapper.findAll('.category-chip[aria-pressed="true"]').map((chip) => chip.text())).toEqual(expected)
  })
})

describe('the grid at a scanner’s pace and at a person’s', () => {
  const catalogue = [
    productOf({ id: 1, name: 'Tapal Tea', barcode: '8964000000017' }),
    productOf({ id: 2, name: 'Olpers Milk', barcode: '8964000000024' }),
    productOf({ id: 3, name: 'Milo 400g', barcode: '7613000000031' }),
  ]

  /**
   * `8964000000017@8`: those keys 8 ms apart (as a scanner, or `@150` as a person); `wait 300`; `Enter`
   * (⏎ in the drawings). The field's text ends in brackets when it is left selected.
   */
  type step = string

  async function run(steps: step[]) {
    const { input, wrapper, state } = await panel()
    const retail = useRetailStore()
    retail.products = catalogue
    await flushPromises()
    const exposed = wrapper.findComponent(CataloguePanel).vm as unknown as { filteredProducts: { name: string }[] }
    // Every list the grid was given (each one a redraw), with what the field held at that moment.
    const drawn: string[] = []
    const stop = watch(
      () => exposed.filteredProducts,
      (list) => drawn.push(`${state.searchText.value} → ${list.map((p) => p.name).join(', ')}`),
      { flush: 'sync' },
    )
    vi.useFakeTimers()
    let clock = 10_000
    const field = input.element
    /** What the browser does with a key: keydown (pressed at `clock`), then, unless prevented, the character typed where the caret is. */
    const press = (key: string) => {
      const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })
      Object.defineProperty(event, 'timeStamp', { value: clock })
      field.dispatchEvent(event)
      if (event.defaultPrevented || key.length !== 1) return
      field.setRangeText(key, field.selectionStart ?? field.value.length, field.selectionEnd ?? field.value.length, 'end')
      field.dispatchEvent(new Event('input', { bubbles: true }))
    }
    const pass = async (ms: number) => {
      clock += ms
      await vi.advanceTimersByTimeAsync(ms)
    }
    for (const s of steps) {
      if (s === 'Enter') {
        press('Enter')
        await flushPromises()
        // What Enter drew comes before this mark; what a timer drew later comes after it.
        drawn.push('⏎')
      } else if (s.startsWith('wait ')) await pass(Number(s.slice(5)))
      else {
        const [keys, gap] = s.split('@')
        for (const key of keys) {
          press(key)
          await pass(Number(gap))
        }
      }
    }
    // Whatever was still to come (the address, the toast after a scan's line).
    await vi.advanceTimersByTimeAsync(1000)
    stop()
    const cart = retail.cart.map((line) => `${line.name} x${line.quantity}`)
    const { value, selectionStart, selectionEnd } = input.element
    // A text left in the field is selected, so the next scan replaces it.
    const left = value !== '' && selectionStart === 0 && selectionEnd === value.length ? `[${value}]` : value
    return { drawn, cart, field: left }
  }

  it.each<[string, step[], string[], string[], string]>([
    ['a scanner’s code and Enter: the grid is never redrawn, the line is added', ['8964000000017@8', 'Enter'], ['⏎'], ['Tapal Tea x1'], ''],
    [
      'a person typing: the grid shows each key’s list before the next key',
      ['milo@150'],
      ['m → Olpers Milk, Milo 400g', 'milo → Milo 400g'],
      [],
      'milo',
    ],
    [
      'a pause in the middle of a code: the grid shows the part before it once, then the line is added',
      ['896400@8', 'wait 300', '0000024@8', 'Enter'],
      // At Enter the grid shows every product again. The field took the first key after the pause (the rest
      // were held and went with the Enter), and empties a frame later, once the line is painted.
      ['896400 → Tapal Tea, Olpers Milk', '8964000 → Tapal Tea, Olpers Milk, Milo 400g', '⏎'],
      ['Olpers Milk x1'],
      '',
    ],
    ['Enter on a code no product has: the grid shows it at once and the field keeps it', ['8964999@8', 'Enter'], ['8964999 → ', '⏎'], [], '[8964999]'],
    ['fast keys and Enter on a word: the grid filters by it at once', ['milo@8', 'Enter'], ['milo → Milo 400g', '⏎'], [], '[milo]'],
    [
      'a second code right behind the first one’s Enter, before the field has emptied: both lines, nothing lost',
      ['7613000000031@8', 'Enter', '8964000000017@8', 'Enter'],
      ['⏎', '⏎'],
      ['Milo 400g x1', 'Tapal Tea x1'],
      '',
    ],
    ['two scans in a row: both lines, no redraw', ['7613000000031@8', 'Enter', 'wait 79', '8964000000017@8', 'Enter'], ['⏎', '⏎'], ['Milo 400g x1', 'Tapal Tea x1'], ''],
  ])('%s', async (_case, steps, drawn, cart, field) => {
    expect(await run(steps)).toEqual({ drawn, cart, field })
  })
})
