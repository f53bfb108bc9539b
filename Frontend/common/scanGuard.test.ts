import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { installScanGuard } from './scanGuard'

let clock = 0
let remove: () => void
let button: HTMLButtonElement
let field: HTMLInputElement
let presses = 0

beforeEach(() => {
  document.body.innerHTML = '<button type="button">+ Add Custom Item</button><input />'
  button = document.querySelector('button')!
  field = document.querySelector('input')!
  presses = 0
  // What the browser does with an Enter on a focused button, unless the keydown is cancelled.
  button.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.defaultPrevented) presses += 1
  })
  field.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.defaultPrevented) presses += 100
  })
  clock = 1000
  remove = installScanGuard(document, () => clock)
})
afterEach(() => remove())

function type(target: HTMLElement, keys: string[], gap: number): void {
  for (const key of keys) {
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }))
    clock += gap
  }
}

describe('scan guard', () => {
  it.each([
    ['a scanned code ending on a button presses nothing', 'button', [...'8964000100001', 'Enter'], 8, 0],
    ['a person pressing Enter on a button presses it', 'button', ['Enter'], 8, 1],
    ['slow typing then Enter presses it', 'button', [...'abc', 'Enter'], 400, 1],
    ['a scan seen late by a busy page still presses nothing', 'button', [...'89640001', 'Enter'], 180, 0],
    ['two quick letters are no scan', 'button', [...'ab', 'Enter'], 8, 1],
    ['a scan into a field keeps its Enter', 'field', [...'8964000100001', 'Enter'], 8, 100],
  ] as const)('%s', (_, target, keys, gap, expected) => {
    type(target === 'button' ? button : field, [...keys], gap)
    expect(presses).toBe(expected)
  })

  it('lets an Enter through once the burst has passed', () => {
    type(button, [...'8964000100001'], 8)
    clock += 800
    type(button, ['Enter'], 8)
    expect(presses).toBe(1)
  })
})
