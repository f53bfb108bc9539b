import type { Locator } from 'playwright-core'

/**
 * For the few tests that check the interface's motion (pages of a context
 * opened with `reducedMotion: 'no-preference'`): listens on the element for
 * the end of a transition of `property` and returns the wait for it, to be
 * awaited after the action that starts the transition. A transition that
 * never runs never ends, so the wait also proves that it ran.
 */
export async function transitionEnd(target: Locator, property: string): Promise<() => Promise<void>> {
  const key = `__transitionEnd_${property}`
  await target.evaluate(
    (el, [name, slot]) => {
      ;(el as unknown as Record<string, Promise<void>>)[slot] = new Promise<void>((resolve) => {
        el.addEventListener('transitionend', function ended(event) {
          if (event.target !== el || (event as TransitionEvent).propertyName !== name) return
          el.removeEventListener('transitionend', ended)
          resolve()
        })
      })
    },
    [property, key] as const,
  )
  return () => target.evaluate((el, slot) => (el as unknown as Record<string, Promise<void>>)[slot], key)
}
