import { defineComponent, h, type Component } from 'vue'

/**
 * A stand-in for a screen that is not built yet: it shows the screen's name
 * inside the layout, so that routes, guard and menus work end to end before
 * the screen exists. Loaded lazily like a real screen.
 */
export function placeholderScreen(screenName: string): () => Promise<Component> {
  return async () =>
    defineComponent({
      name: screenName,
      setup() {
        return () =>
          h('section', { class: 'screen-placeholder', 'data-screen': screenName }, [
            h('i', { class: 'bi bi-cone-striped screen-placeholder-icon', 'aria-hidden': 'true' }),
            h('h1', { class: 'h4 mb-1' }, screenName),
            h('p', { class: 'text-secondary mb-0' }, 'This screen is being prepared.'),
          ])
      },
    })
}
