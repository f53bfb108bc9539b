/**
 * When the counter's product grid follows what is typed in its search field.
 * A keyboard-wedge scanner types a code's characters a few milliseconds
 * apart and ends it with Enter; filtering and redrawing a grid of 20,000
 * products for each character made the scan fall behind the scanner, and the
 * Enter then waited for all of it. So typing is shown once it pauses for
 * `TYPING_PAUSE_MS`: longer than a scanner leaves between keys, shorter than
 * a person does, so a person still sees the grid follow each key while a
 * scanner's characters are never drawn one by one. What ends or replaces
 * the typing (the Enter, the address, a scan clearing the field) shows at once.
 */

/** A scanner sends its keys well under this apart; a person, even typing fast, leaves more. */
export const TYPING_PAUSE_MS = 40

export interface search_pacing {
  /** The field's text after a key: shown once no other key follows within the pause. */
  typed(text: string): void
  /** Shown at once; typing still waiting to be shown is dropped. */
  now(text: string): void
  /** Drops typing still waiting to be shown. */
  cancel(): void
}

export function createSearchPacing(show: (text: string) => void): search_pacing {
  let waiting: ReturnType<typeof setTimeout> | undefined
  function cancel(): void {
    clearTimeout(waiting)
    waiting = undefined
  }
  return {
    typed(text) {
      cancel()
      waiting = setTimeout(() => {
        waiting = undefined
        show(text)
      }, TYPING_PAUSE_MS)
    },
    now(text) {
      cancel()
      show(text)
    },
    cancel,
  }
}
