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
/** The embeddings and overrides alone: a message of the app's own sets the names it quotes apart with isolates, which stay. */
const EMBEDDINGS_AND_OVERRIDES = /[\u202A-\u202E]/g

/** `text` as it is shown: its own letters in their own order, with no direction control. */
export function plainDirectionText(text: string): string {
  return text.replace(DIRECTION_CONTROLS, '')
}

/** The first `characters` of `text` and an ellipsis, or the text itself when it is no longer. */
function cutText(text: string, characters: number): string {
  const room = Math.max(1, characters)
  if (text.length <= room) return text
  // Never half of a character written as two code units.
  const end = /[\uD800-\uDBFF]/.test(text[room - 1]) ? room - 1 : room
  return `${text.slice(0, end)}…`
}

/** The part of `text` that `lines` lines can show: the text itself when it is short enough, else its start and an ellipsis. */
export function clampedCharacters(text: string, lines: number): string {
  return cutText(text, Math.max(1, lines) * CHARACTERS_PER_LINE)
}

/** The room of a name in a list's option, where a figure follows it on the same line. */
export const OPTION_NAME_CHARACTERS = 60

/**
 * A text of stored or server data where no element can clamp it (an option
 * of a list, beside a figure that must stay in view): at most `characters`
 * of it, without direction controls.
 */
export function shortDataText(text: unknown, characters: number): string {
  return cutText(plainDirectionText(text === null || text === undefined ? '' : String(text)), characters)
}

/**
 * The room of a message (a banner, a notice, a toast) that may carry what a
 * server said: far more than any message of the app's own, so one is never
 * cut, and little enough that a message of tens of thousands of characters
 * is neither laid out whole nor given room it cannot have.
 */
export const MESSAGE_CHARACTERS = 1200

/** A toast's room: it stands over the screen, a few lines wide. */
export const TOAST_CHARACTERS = 600

/** A message as it is shown; `whole` is the text for its tooltip when it had to be cut, else undefined. */
export function messageText(text: unknown, characters = MESSAGE_CHARACTERS): { shown: string; whole: string | undefined } {
  const plain = (text === null || text === undefined ? '' : String(text)).replace(EMBEDDINGS_AND_OVERRIDES, '')
  const shown = cutText(plain, characters)
  return { shown, whole: shown === plain ? undefined : plain }
}
