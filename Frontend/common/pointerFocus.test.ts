import { afterEach, describe, expect, it } from 'vitest'
import { releasePointerFocus } from './pointerFocus'

function page(): { root: HTMLElement; button: HTMLButtonElement; icon: HTMLElement; field: HTMLInputElement } {
  document.body.innerHTML = '<section><button type="button"><i class="bi"></i> Receive</button><input /></section>'
  const root = document.querySelector('section') as HTMLElement
  root.addEventListener('click', releasePointerFocus)
  return { root, button: root.querySelector('button')!, icon: root.querySelector('i')!, field: root.querySelector('input')! }
}

afterEach(() => (document.body.innerHTML = ''))

describe('a clicked button', () => {
  it.each([
    ['clicked with the mouse on its icon', 1, 'icon', false],
    ['clicked with the mouse', 2, 'button', false],
    ['pressed from the keyboard', 0, 'button', true],
  ] as const)('%s keeps the focus: %s', (_case, detail, on, keeps) => {
    const { button, icon } = page()
    button.focus()
    ;(on === 'icon' ? icon : button).dispatchEvent(new MouseEvent('click', { bubbles: true, detail }))
    expect(document.activeElement === button).toBe(keeps)
  })

  it('never takes the focus from a field being typed in', () => {
    const { field } = page()
    field.focus()
    field.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }))
    expect(document.activeElement).toBe(field)
  })
})
