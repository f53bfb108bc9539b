// @vitest-environment jsdom
// jsdom: it puts the caret where browsers do after a text is set in place.
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createScanKeys } from './scanKeys'

afterEach(() => {
  vi.useRealTimers()
  document.body.innerHTML = ''
})

/**
 * A field and the keys typed into it, as the browser types them: each key's keydown (pressed at the
 * clock's time), then, unless it was prevented, what the key does to the text where the caret is.
 *
 * Steps: `SKU-1@8` types those characters 8 ms apart; `{Backspace}@8` and the like press one named
 * key; `caret 0` puts the caret at that place; `select` selects the whole text; `blur` takes the focus
 * away; `Enter` ends a code (the code it took is kept).
 */
function typeInto(start: string, steps: string[], keyInit: KeyboardEventInit = {}) {
  vi.useFakeTimers()
  const field = document.createElement('input')
  field.type = 'search'
  document.body.appendChild(field)
  field.value = start
  field.setSelectionRange(start.length, start.length)
  const keys = createScanKeys(field)
  const heard: string[] = []
  field.addEventListener('input', () => heard.push(field.value))
  const codes: string[] = []
  let clock = 5_000

  function press(key: string): void {
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...keyInit })
    Object.defineProperty(event, 'timeStamp', { value: clock })
    if (key === 'Enter') {
      codes.push(keys.takeCode())
      return
    }
    keys.keydown(event)
    if (event.defaultPrevented) return
    const from = field.selectionStart ?? field.value.length
    const to = field.selectionEnd ?? field.value.length
    if (key.length === 1) field.setRangeText(key, from, to, 'end')
    else if (key === 'Backspace') field.setRangeText('', from === to ? Math.max(0, from - 1) : from, to, 'end')
    else if (key === 'Delete') field.setRangeText('', from, from === to ? Math.min(field.value.length, to + 1) : to, 'end')
    else return
    field.dispatchEvent(new Event('input', { bubbles: true }))
  }

  for (const step of steps) {
    if (step === 'Enter') press('Enter')
    else if (step === 'select') field.select()
    else if (step === 'blur') keys.flush()
    else if (step.startsWith('caret ')) field.setSelectionRange(Number(step.slice(6)), Number(step.slice(6)))
    else if (step.startsWith('wait ')) {
      clock += Number(step.slice(5))
      vi.advanceTimersByTime(Number(step.slice(5)))
    } else {
      const [typed, gap] = [step.slice(0, step.lastIndexOf('@')), Number(step.slice(step.lastIndexOf('@') + 1))]
      const named = /^\{(\w+)\}$/.exec(typed)
      for (const key of named ? [named[1]] : [...typed]) {
        press(key)
        clock += gap
        vi.advanceTimersByTime(gap)
      }
    }
  }
  return { field: field.value, codes, heard }
}

describe('the keys of a scanned code', () => {
  it.each<[string, string, string[], { field: string; codes: string[]; heard: string[] }]>([
    // The first key reaches the field; the scanner's next ones are held and go with the Enter.
    ['a scanner’s code and Enter', '', ['8964000000017@8', 'Enter'], { field: '8', codes: ['8964000000017'], heard: ['8'] }],
    ['a person’s keys: each one reaches the field', '', ['milo@150', 'Enter'], { field: 'milo', codes: ['milo'], heard: ['m', 'mi', 'mil', 'milo'] }],
    ['fast keys and a pause: the held ones are typed together', '', ['milk@8', 'wait 100'], { field: 'milk', codes: [], heard: ['m', 'milk'] }],
    ['a pause in the middle of a code: the first part is typed, the rest goes with the Enter', '', ['896400@8', 'wait 300', '0000024@8', 'Enter'], { field: '8964000', codes: ['8964000000024'], heard: ['8', '896400', '8964000'] }],
    ['capitals with Shift pressed for each: still one code', '', ['{Shift}@1', 'S@7', '{Shift}@1', 'K@7', '{Shift}@1', 'U@7', '-42@8', 'Enter'], { field: 'S', codes: ['SKU-42'], heard: ['S'] }],
    ['Backspace while keys are held: they are typed first, then it takes the last one off', '', ['teaa@8', '{Backspace}@8'], { field: 'tea', codes: [], heard: ['t', 'teaa', 'tea'] }],
    ['the field losing the focus types the held keys', '', ['tea@8', 'blur'], { field: 'tea', codes: [], heard: ['t', 'tea'] }],
    // Something selected the whole text while keys were held (as a "clear the field" does): the held keys join the selection.
    ['the text selected while keys are held, then Delete', '', ['soap@8', 'select', 'wait 50', '{Delete}@8'], { field: '', codes: [], heard: ['s', 'soap', ''] }],
    ['a caret moved to the start while keys are held stays there', '', ['tea@8', 'caret 0', 'wait 50', 'x@100'], { field: 'xtea', codes: [], heard: ['t', 'tea', 'xtea'] }],
    ['after the text already in the field', 'SKU', ['-00@8', 'Enter'], { field: 'SKU-', codes: ['SKU-00'], heard: ['SKU-'] }],
    // Keys that do not belong at the end are never held.
    ['a caret moved to the start', 'tea', ['caret 0', 'xy@8'], { field: 'xytea', codes: [], heard: ['xtea', 'xytea'] }],
    ['a selected text replaced by a scan', 'old', ['select', '123@8', 'Enter'], { field: '1', codes: ['123'], heard: ['1'] }],
  ])('%s', (_case, start, steps, outcome) => {
    expect(typeInto(start, steps)).toEqual(outcome)
  })

  it.each<[string, KeyboardEventInit]>([
    ['a key held down (repeating)', { repeat: true }],
    ['keys composed by an input method', { isComposing: true }],
    ['shortcuts', { ctrlKey: true }],
  ])('%s are never held', (_case, init) => {
    expect(typeInto('', ['abc@8'], init).heard).toEqual(['a', 'ab', 'abc'])
  })
})
