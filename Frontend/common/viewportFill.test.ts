import { describe, expect, it, vi } from 'vitest'
import { defineComponent, h, ref } from 'vue'
import { mount } from '@vue/test-utils'
import { useViewportFill } from './viewportFill'

describe('a screen filling the window', () => {
  it('takes a new minimum where it stands, without laying the page out again', async () => {
    vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(768)
    const least = ref(360)
    let minChanged = () => {}
    const wrapper = mount(
      defineComponent(() => {
        const screen = ref<HTMLElement | null>(null)
        minChanged = useViewportFill(screen, { min: () => least.value }).minChanged
        return () => h('div', { ref: screen })
      }),
      { attachTo: document.body },
    )
    const element = wrapper.element as HTMLElement
    // Mounted below a 300 px header: 768 - 300 - 24 px are left.
    const place = vi.spyOn(element, 'getBoundingClientRect').mockReturnValue({ top: 300 } as DOMRect)
    window.dispatchEvent(new Event('resize'))
    expect(element.style.getPropertyValue('--fill-height')).toBe('444px')
    const reads = place.mock.calls.length

    least.value = 480
    minChanged()
    expect(element.style.getPropertyValue('--fill-height')).toBe('480px')
    least.value = 360
    minChanged()
    expect(element.style.getPropertyValue('--fill-height')).toBe('444px')
    expect(place.mock.calls.length).toBe(reads)
    wrapper.unmount()
  })
})
