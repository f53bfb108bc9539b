import { TYPING_PAUSE_MS } from './searchPacing'

/**
 * The keys of a code that a scanner types into the counter's search field.
 * Each character a text field takes is repainted (in WebKit, the shell's
 * engine, 20 to 30 ms a time on the machines measured), and the scanner's
 * next key comes 8 ms later: the field fell behind the scanner, and the last
 * character's repaint fell into the frame that was to show the scanned line.
 * So a character that follows the one before faster than a person types is
 * held, not typed; the held ones are typed into the field together once the
 * keys pause, before any other key (a Backspace, an arrow, Tab) acts, and
 * when the field loses the focus. An Enter takes them with the field's text
 * as the code. Nothing typed is lost: held keys only reach the field later.
 */

/** Keys closer together than this are a scanner's (a person leaves more between two keys, even typing fast). */
export const SCANNER_KEY_GAP_MS = 35

export interface scan_keys {
  /** Each keydown of the field: true when the key was held (its default prevented). */
  keydown(event: KeyboardEvent): boolean
  /** The field's text with the held keys after it, for the Enter that ends a code; nothing is held after it. */
  takeCode(): string
  /** Types the held keys into the field now. */
  flush(): void
  /** Drops the held keys and the timer (the field is going away). */
  dispose(): void
}

const isCharacter = (event: KeyboardEvent) =>
  event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey && !event.isComposing && !event.repeat

/** Keys that only shape the next one: they neither end the holding nor are held. */
const MODIFIERS = new Set(['Shift', 'CapsLock', 'AltGraph'])

export function createScanKeys(field: HTMLInputElement): scan_keys {
  let held = ''
  let lastCharacter = -Infinity
  let pause: ReturnType<typeof setTimeout> | undefined

  /** The caret stands after the last character with nothing selected: a held key belongs at the end. */
  const typingAtEnd = () => field.selectionStart === field.value.length && field.selectionEnd === field.value.length

  function flush(): void {
    clearTimeout(pause)
    pause = undefined
    if (held === '') return
    const text = held
    held = ''
    // They were typed at the end. A caret or a selection reaching the end (something may have selected the
    // text meanwhile) ends after them; one elsewhere stays where it is.
    const { selectionStart: from, selectionEnd: to, selectionDirection } = field
    const end = field.value.length
    field.setRangeText(text, end, end, 'preserve')
    if (to === end) field.setSelectionRange(from === end ? field.value.length : (from ?? 0), field.value.length, selectionDirection ?? 'none')
    // As the field does for a key it takes: the page hears what was typed.
    field.dispatchEvent(new InputEvent('input', { bubbles: true, data: text, inputType: 'insertText' }))
  }

  return {
    keydown(event) {
      if (MODIFIERS.has(event.key)) return false
      if (!isCharacter(event)) {
        // Another key acts on the text as it stands with the held keys in it.
        if (event.key !== 'Enter') flush()
        return false
      }
      const fast = event.timeStamp - lastCharacter < SCANNER_KEY_GAP_MS
      lastCharacter = event.timeStamp
      if (held === '' && !(fast && typingAtEnd())) return false
      event.preventDefault()
      held += event.key
      clearTimeout(pause)
      pause = setTimeout(flush, TYPING_PAUSE_MS)
      return true
    },
    takeCode() {
      clearTimeout(pause)
      pause = undefined
      const code = field.value + held
      held = ''
      return code
    },
    flush,
    dispose() {
      clearTimeout(pause)
      held = ''
    },
  }
}
