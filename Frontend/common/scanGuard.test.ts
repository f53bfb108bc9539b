import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { createScanReader, installScanGuard } from './scanGuard'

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

describe('scan reader', () => {
  /** Keys with the ms before each: `SKU-1@8` types those keys 8 ms apart; `+500 Enter` is Enter 500 ms after the key before. */
  function read(steps: string[]): (string | null)[] {
    const reader = createScanReader()
    const codes: (string | null)[] = []
    let at = 0
    for (const step of steps) {
      const [keys, gap] = step.startsWith('+') ? [step.slice(step.indexOf(' ') + 1), Number(step.slice(1, step.indexOf(' ')))] : step.split('@')
      const named = ['Enter', 'Shift', 'Tab', 'Escape'].includes(String(keys))
      for (const key of named ? [String(keys)] : [...String(keys)]) {
        at += Number(gap)
        const code = reader.read(new KeyboardEvent('keydown', { key }), at)
        if (key === 'Enter') codes.push(code)
      }
    }
    return codes
  }

  it.each<[string, string[], (string | null)[]]>([
    ['a scanned code and its Enter', ['8964000100001@8', '+8 Enter'], ['8964000100001']],
    ['capitals typed with Shift held for each are one code', ['+8 Shift', 'S@8', '+8 Shift', 'K@8', '+8 Shift', 'U@8', '-12@8', '+8 Enter'], ['SKU-12']],
    ['keys a person types slowly, then Enter', ['abc@400', '+400 Enter'], [null]],
    ['an Enter long after the code', ['8964000100001@8', '+800 Enter'], [null]],
    ['two keys are no code', ['ab@8', '+8 Enter'], [null]],
    ['an Enter alone', ['+8 Enter'], [null]],
    ['a burst, a pause, then a code: only the code', ['xyz@8', '9@600', '8765@8', '+8 Enter'], ['98765']],
    ['Tab in the middle breaks the code', ['8964@8', '+8 Tab', '000100001@8', '+8 Enter'], ['000100001']],
    ['two scans in a row, each its own code', ['111222@8', '+8 Enter', '333444@170', '+8 Enter'], ['111222', '333444']],
  ])('%s', (_case, steps, codes) => {
    expect(read(steps)).toEqual(codes)
  })
})
