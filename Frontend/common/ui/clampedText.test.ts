// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { CHARACTERS_PER_LINE, clampedCharacters } from './clampedText'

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
