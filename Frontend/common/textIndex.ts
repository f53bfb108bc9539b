/**
 * The search texts of many rows laid end to end in one string, so that a
 * search is one scan of one string that jumps from match to match. On the
 * shell's engine an `includes` call per row costs several times the scan
 * itself once the list is tens of thousands of rows long.
 */
export interface text_index {
  /** every row's text, each followed by the separator */
  text: string
  /** where each row's text starts in `text`, and one more entry: the end */
  starts: Int32Array
  separator: string
}

/** `separator` must be a character no search text can hold (a line break for a text box's value). */
export function textIndex(texts: readonly string[], separator: string): text_index {
  const starts = new Int32Array(texts.length + 1)
  let at = 0
  for (let i = 0; i < texts.length; i++) {
    starts[i] = at
    at += texts[i].length + separator.length
  }
  starts[texts.length] = at
  return { text: texts.length === 0 ? '' : texts.join(separator) + separator, starts, separator }
}

/**
 * Which of the letters a-z (bits 0-25 of `letters`) and digits 0-9 (bits of
 * `digits`) each row's text holds. A search of one character, the first key
 * a cashier types, matches most rows of a long list: one bit test per row
 * costs far less than a string search per match.
 */
interface character_masks {
  letters: Int32Array
  digits: Int32Array
}

const MASKS = new WeakMap<text_index, character_masks>()

const isLetter = (code: number) => code >= 97 && code <= 122
const isDigit = (code: number) => code >= 48 && code <= 57
const letterBit = (code: number) => 1 << (code - 97)
const digitBit = (code: number) => 1 << (code - 48)

/** Made the first time a one-character search needs them, and kept with the index. */
function charactersOf(index: text_index): character_masks {
  let masks = MASKS.get(index)
  if (masks) return masks
  const { text, starts } = index
  const rows = starts.length - 1
  masks = { letters: new Int32Array(rows), digits: new Int32Array(rows) }
  for (let row = 0; row < rows; row++) {
    let letters = 0
    let digits = 0
    for (let at = starts[row], end = starts[row + 1]; at < end; at++) {
      const code = text.charCodeAt(at)
      if (isLetter(code)) letters |= letterBit(code)
      else if (isDigit(code)) digits |= digitBit(code)
    }
    masks.letters[row] = letters
    masks.digits[row] = digits
  }
  MASKS.set(index, masks)
  return masks
}

/** The rows holding one letter a-z or digit; null for any other character. */
function rowsWithCharacter<T>(index: text_index, rows: readonly T[], character: string): T[] | null {
  const code = character.charCodeAt(0)
  const letter = isLetter(code)
  if (!letter && !isDigit(code)) return null
  const { letters, digits } = charactersOf(index)
  const masks = letter ? letters : digits
  const bit = letter ? letterBit(code) : digitBit(code)
  const found: T[] = []
  for (let row = 0; row < masks.length; row++) if (masks[row] & bit) found.push(rows[row])
  return found
}

/**
 * The rows, in order, whose text contains `search` (not empty), from `rows`
 * in the order of the texts; null when `search` holds the separator, since a
 * match could then run from one row into the next: the caller then looks at
 * each row.
 */
export function rowsContaining<T>(index: text_index, rows: readonly T[], search: string): T[] | null {
  if (search === '' || search.includes(index.separator)) return null
  if (search.length === 1) {
    const found = rowsWithCharacter(index, rows, search)
    if (found) return found
  }
  const { text, starts } = index
  const found: T[] = []
  let row = 0
  let at = text.indexOf(search)
  while (at !== -1) {
    // A match never crosses a separator, so it lies inside the row it starts in.
    while (starts[row + 1] <= at) row++
    found.push(rows[row])
    row++
    at = text.indexOf(search, starts[row])
  }
  return found
}

const MADE = new WeakMap<readonly unknown[], text_index>()

/**
 * The index of a list, made the first time a search needs it and kept while
 * the list lives (a new catalogue or order is a new list, with its own). A
 * list must always be asked for with the same texts and separator.
 */
export function textIndexOf<T>(rows: readonly T[], textOf: (row: T) => string, separator: string): text_index {
  let index = MADE.get(rows)
  if (!index) {
    index = textIndex(rows.map(textOf), separator)
    MADE.set(rows, index)
  }
  return index
}

/**
 * Lists at least this long are searched through their index, made once per
 * list; below it a look at each row costs less than making the index.
 */
export const INDEXED_FROM = 1000

/** The rows whose text holds `search` (not empty), in their order. */
export function rowsWithText<T>(rows: readonly T[], textOf: (row: T) => string, search: string, separator: string): T[] {
  const found = rows.length >= INDEXED_FROM ? rowsContaining(textIndexOf(rows, textOf, separator), rows, search) : null
  return found ?? rows.filter((row) => textOf(row).includes(search))
}
