import { afterEach, describe, expect, it, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { useRetailStore } from '@/retail/retailStore'
import { mountInCounter } from '../counterHarness.testkit'
import CataloguePanel from './CataloguePanel.vue'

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
