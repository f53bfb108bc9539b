/**
 * More characters than a line of any screen holds: the part of a text that
 * a clamp of some lines can show. The rest is never laid out, since breaking
 * one word of tens of thousands of letters into lines held Chromium's layout
 * for more than a minute (a run of "W"; of "N", a twentieth of a second).
 */
export const CHARACTERS_PER_LINE = 300

/**
 * The characters that open or close a direction embedding, override or
 * isolate. One stored in a name would turn the letters after it around
 * ("\u202EEXE.1-UKS" would read "SKU-1.EXE"), so a text shown as data goes
 * without them; the marks that only nudge punctuation (U+200E, U+200F) stay.
 */
const DIRECTION_CONTROLS = /[\u202A-\u202E\u2066-\u2069]/g

/** `text` as it is shown: its own letters in their own order, with no direction control. */
export function plainDirectionText(text: string): string {
  return text.replace(DIRECTION_CONTROLS, '')
}

/** The part of `text` that `lines` lines can show: the text itself when it is short enough, else its start and an ellipsis. */
export function clampedCharacters(text: string, lines: number): string {
  const room = Math.max(1, lines) * CHARACTERS_PER_LINE
  if (text.length <= room) return text
  // Never half of a character written as two code units.
  const end = /[\uD800-\uDBFF]/.test(text[room - 1]) ? room - 1 : room
  return `${text.slice(0, end)}…`
}
