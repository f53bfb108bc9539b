import { afterEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick, ref } from 'vue'
import { mount, type VueWrapper } from '@vue/test-utils'
import { spaceBelow, useFitHeight } from './fitHeight'

const mounted: VueWrapper[] = []

/** A panel inside a page whose wrappers keep `paddings` (px) below it, with its top at `top`. */
function page(paddings: number[], top: number) {
  const panel = ref<HTMLElement | null>(null)
  const Screen = defineComponent({
    setup() {
      const height = useFitHeight(panel)
      return () =>
        paddings.reduceRight<ReturnType<typeof h>>(
          (inner, padding) => h('div', { style: { paddingBottom: `${padding}px` } }, [inner]),
          h('section', { ref: panel, style: { height: height.value } }),
        )
    },
  })
  mounted.push(mount(Screen, { attachTo: document.body }))
  vi.spyOn(panel.value!, 'getBoundingClientRect').mockReturnValue({ top } as DOMRect)
  return panel
}

describe('a panel fitted to the window', () => {
  afterEach(() => {
    mounted.splice(0).forEach((wrapper) => wrapper.unmount())
    document.body.replaceChildren()
  })

  it.each([
    // The frame's page keeps 24 px below its content on a wide window and 16 px on a narrow one.
    ['a wide window', [0, 24, 0], 305.3, 768, '438px'],
    ['a narrow window', [16], 120, 600, '464px'],
    ['a short window', [24], 500, 600, '220px'],
  ])('on %s ends where the page keeps its own space below it', async (_case, paddings, top, windowHeight, expected) => {
    vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(windowHeight)
    const panel = page(paddings, top)
    window.dispatchEvent(new Event('resize'))
    await nextTick()
    expect(panel.value!.style.height).toBe(expected)
  })

  it('counts the panel’s own bottom margin and the borders around it', () => {
    const outer = document.createElement('div')
    outer.style.cssText = 'padding-bottom: 10px; border-bottom: 2px solid; margin-bottom: 3px'
    const panel = document.createElement('section')
    panel.style.marginBottom = '5px'
    outer.append(panel)
    document.body.append(outer)
    expect(spaceBelow(panel)).toBe(20)
  })
})
