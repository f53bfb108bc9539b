import type { ObjectDirective } from 'vue'

/**
 * A scanner ends each code with Enter. In a search field that takes codes,
 * the text stays after the Enter (it keeps filtering, and shows which code
 * found nothing) but is left selected, so the next scan or keystroke replaces
 * it instead of being appended to it. Use as `v-select-on-enter` on the input.
 */
function selectText(event: KeyboardEvent): void {
  if (event.key !== 'Enter' || event.isComposing) return
  const field = event.currentTarget
  if (field instanceof HTMLInputElement) field.select()
}

export const vSelectOnEnter: ObjectDirective<HTMLInputElement> = {
  mounted: (field) => field.addEventListener('keydown', selectText),
  beforeUnmount: (field) => field.removeEventListener('keydown', selectText),
}
