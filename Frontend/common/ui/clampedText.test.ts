import { describe, expect, it } from 'vitest'
import { readFileSync } from 'node:fs'
import { fileURLToPath } from 'node:url'
import { dirname, join } from 'node:path'
import { mount } from '@vue/test-utils'
import ClampedText from './ClampedText.vue'
import FlashBanner from './FlashBanner.vue'
import LoadError from './LoadError.vue'
import OutcomeNotice from './OutcomeNotice.vue'
import { CHARACTERS_PER_LINE, clampedCharacters, plainDirectionText, shortDataText } from './clampedText'

describe('the part of a text a clamp lays out', () => {
  const room = 2 * CHARACTERS_PER_LINE
  it.each([
    ['a name of a few words, whole', 'Granmoor Trading Co.', 2, 'Granmoor Trading Co.'],
    ['a text that just fills two lines\' room, whole', 'W'.repeat(room), 2, 'W'.repeat(room)],
    ['a word of 65,000 letters: two lines\' room and an ellipsis', 'W'.repeat(65_000), 2, `${'W'.repeat(room)}…`],
    ['one line: one line\'s room', 'W'.repeat(65_000), 1, `${'W'.repeat(CHARACTERS_PER_LINE)}…`],
    ['a character of two code units at the cut stays whole or goes', `${'W'.repeat(room - 1)}😀tail`, 2, `${'W'.repeat(room - 1)}…`],
  ])('%s', (_case, text, lines, shown) => {
    expect(clampedCharacters(text, lines)).toBe(shown)
  })
})

describe('a text shown as data keeps its own letters in their own order', () => {
  it.each([
    ['a right-to-left override before a SKU', '\u202EEXE.1-UKS', 'EXE.1-UKS'],
    ['a left-to-right override and its end', 'Rice \u202D5 kg\u202C', 'Rice 5 kg'],
    ['embeddings of either direction', '\u202Aab\u202C \u202Bcd\u202C', 'ab cd'],
    ['isolates of every kind', '\u2066a\u2069\u2067b\u2069\u2068c\u2069', 'abc'],
    ['an Urdu name, its marks and a figure stay as typed', 'دکان \u200F12\u200E Rice', 'دکان \u200F12\u200E Rice'],
    ['a plain name', 'Granmoor Trading Co.', 'Granmoor Trading Co.'],
  ])('%s', (_case, text, shown) => {
    expect(plainDirectionText(text)).toBe(shown)
  })
})

describe('ClampedText', () => {
  it.each([
    ['a short name', 'Granmoor Trading Co.', 2, 'Granmoor Trading Co.', 'Granmoor Trading Co.'],
    ['a word of 65,000 letters: only a line\'s room laid out', 'N'.repeat(65_000), 1, `${'N'.repeat(CHARACTERS_PER_LINE)}…`, 'N'.repeat(65_000)],
    ['a SKU behind a right-to-left override', '\u202EEXE.1-UKS', 2, 'EXE.1-UKS', 'EXE.1-UKS'],
    ['a long text with an override: cut, and without it', `\u202E${'x'.repeat(1000)}`, 1, `${'x'.repeat(CHARACTERS_PER_LINE)}…`, 'x'.repeat(1000)],
  ])('%s: shows its start, the whole text as tooltip, in its own direction', (_case, text, lines, shown, tooltip) => {
    const wrapper = mount(ClampedText, { props: { text, lines } })
    expect(wrapper.text()).toBe(shown)
    expect(wrapper.attributes('title')).toBe(tooltip)
    expect(wrapper.attributes('dir')).toBe('auto')
  })

  it.each([[null], ['']])('no text (%j): no tooltip', (text) => {
    const wrapper = mount(ClampedText, { props: { text } })
    expect(wrapper.text()).toBe('')
    expect(wrapper.attributes('title')).toBeUndefined()
  })
})

describe('a text of the data where no element can clamp it', () => {
  it.each([
    ['a short name, whole', 'Granmoor', 40, 'Granmoor'],
    ['a long name: its start and an ellipsis', 'W'.repeat(65_000), 40, `${'W'.repeat(40)}…`],
    ['an override is dropped before the cut', `\u202E${'x'.repeat(45)}`, 40, `${'x'.repeat(40)}…`],
    ['a number from the server', 1042, 40, '1042'],
    ['nothing', null, 40, ''],
  ])('%s', (_case, text, characters, shown) => {
    expect(shortDataText(text, characters)).toBe(shown)
  })
})

describe('the clamp\'s content and lines', () => {
  it('leads the text with what it is given, the tooltip being the text alone', () => {
    const wrapper = mount(ClampedText, { props: { text: 'EXE.1-UKS', lines: 1 }, slots: { default: 'SKU:&nbsp;' } })
    expect(wrapper.element.textContent).toBe('SKU:\u00a0EXE.1-UKS')
    expect(wrapper.attributes('title')).toBe('EXE.1-UKS')
  })

  // Each count's rule must be in the sheet, or that clamp shows two lines (or every line).
  const SHEET = readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'clampedText.css'), 'utf8')
  it.each([
    [1, 'clamped-text-line', undefined],
    [2, null, undefined],
    [3, 'clamped-text-lines-3', undefined],
    [4, 'clamped-text-lines-4', undefined],
    [6, null, '--clamped-lines: 6;'],
  ])('%i line(s): the class %s, the style %s', (lines, lineClass, style) => {
    const wrapper = mount(ClampedText, { props: { text: 'Granmoor Trading Co.', lines } })
    expect(wrapper.classes().filter((name) => name !== 'clamped-text')).toEqual(lineClass ? [lineClass] : [])
    expect(wrapper.attributes('style')).toBe(style)
    if (lineClass && lines > 1) expect(SHEET).toMatch(new RegExp(`\\.${lineClass} \\{\\s*-webkit-line-clamp: ${lines};\\s*line-clamp: ${lines};`))
  })
})

describe('messages that may carry a server\'s words', () => {
  const LONG = `\u202E${'W'.repeat(65_000)}`
  const CUT = `${'W'.repeat(1200)}…`
  it.each([
    ['the banner', () => mount(FlashBanner, { props: { message: LONG, kind: 'error' } }), '.flash-banner-text'],
    ['the failed load', () => mount(LoadError, { props: { message: LONG } }), '.load-error-text strong'],
    ['the outcome notice', () => mount(OutcomeNotice, { props: { notice: { tone: 'danger', busy: false, text: LONG } } }), '.outcome-notice-text'],
  ] as const)('%s shows its start, the whole as tooltip, and no direction control', (_case, make, selector) => {
    const element = make().find(selector)
    expect(element.text()).toBe(CUT)
    expect(element.attributes('title')).toBe(LONG.slice(1))
  })

  it.each([
    ['the banner', () => mount(FlashBanner, { props: { message: 'Saved.' } }), '.flash-banner-text'],
    ['the failed load', () => mount(LoadError, { props: { message: 'Could not load the suppliers.' } }), '.load-error-text strong'],
  ] as const)('%s shows a message of the app\'s own whole, with no tooltip', (_case, make, selector) => {
    const element = make().find(selector)
    expect(element.attributes('title')).toBeUndefined()
    expect(element.text()).not.toContain('…')
  })
})
