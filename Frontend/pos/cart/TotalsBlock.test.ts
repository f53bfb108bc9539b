import { afterEach, describe, expect, it } from 'vitest'
import { nextTick, ref } from 'vue'
import { useRetailStore } from '@/retail/retailStore'
import { saleTotals } from '@/common/money'
import { mountInCounter, type mounted_in_counter } from '../counterHarness.testkit'
import TotalsBlock from './TotalsBlock.vue'

let mounted: mounted_in_counter | null = null
afterEach(() => {
  mounted?.wrapper.unmount()
  mounted = null
})

async function typeDiscount(text: string) {
  const field = document.getElementById('pos-discount') as HTMLInputElement
  field.value = text
  field.dispatchEvent(new Event('input'))
  await nextTick()
  return field
}

describe('the bill discount', () => {
  it.each([
    ['-50', '', 0, 'A discount below 0 is not applied.'],
    ['-0.5', '', 0, 'A discount below 0 is not applied.'],
    ['120', '120', 120, null],
    ['', '', 0, null],
  ])('typed as %j shows %j, counts %d, and says %j', async (typed, shown, applied, note) => {
    mounted = await mountInCounter(TotalsBlock, { totals: ref(saleTotals(1000, 0)) }, '/POS?tab=sales')
    document.body.append(mounted.wrapper.element)
    const field = await typeDiscount(typed)
    expect(field.value).toBe(shown)
    expect(useRetailStore().cartDiscount).toBe(applied)
    expect(document.querySelector('[data-testid="discount-refused"]')?.textContent ?? null).toBe(note)
  })

  it('clears the note once an accepted discount is typed', async () => {
    mounted = await mountInCounter(TotalsBlock, { totals: ref(saleTotals(1000, 0)) })
    document.body.append(mounted.wrapper.element)
    await typeDiscount('-10')
    await typeDiscount('25')
    expect(document.querySelector('[data-testid="discount-refused"]')).toBeNull()
    expect(useRetailStore().cartDiscount).toBe(25)
  })
})

describe("the discount field's range", () => {
  it('offers 0 to the subtotal from the moment the cashier is in the field, and follows the subtotal', async () => {
    const totals = ref(saleTotals(1000, 0))
    mounted = await mountInCounter(TotalsBlock, { totals })
    document.body.append(mounted.wrapper.element)
    const field = await typeDiscount('1000')
    field.focus()
    // The field's arrows step right after the focus, before the next render.
    field.stepUp()
    expect(field.value).toBe('1000')
    totals.value = saleTotals(1500, 0)
    await nextTick()
    field.stepUp(600)
    expect(field.value).toBe('1500')
  })
})
