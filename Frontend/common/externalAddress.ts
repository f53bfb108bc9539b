import limit from '../../src/core/external_address_limit.json'
import { shellInterface } from './desktopShell'

/**
 * Handing an address the interface does not show itself (a web page, a mail
 * to write, a number to call) to the user's own applications. Inside the
 * desktop shell the shell hands it to the system's default application and
 * says whether one took it; in a browser the browser is asked, and nothing
 * more can be known.
 */

/**
 * The longest address the shell hands over, in bytes of its absolute form:
 * the shell reads the same file and refuses longer ones, so a longer address
 * is never asked for, in the shell or in a browser, and the user is told.
 */
export const EXTERNAL_ADDRESS_MAX_LENGTH: number = limit.max_length

/**
 * - `opened`: the shell handed it over and an application took it;
 * - `asked`: the browser was asked to open it (whether anything opened is not known);
 * - `too_long`: over the limit, handed to no one;
 * - `not_opened`: the shell refused it or no application took it.
 */
export type handover = 'opened' | 'asked' | 'too_long' | 'not_opened'

export interface open_options {
  /** A web page opens in a window of its own that cannot reach back into this page (else the page itself is sent there). */
  newWindow?: boolean
  win?: Window
}

/** Bytes of the address as the shell measures it: absolute and percent-encoded, as the page's address parser writes it. */
export function addressLength(address: string, base: string = globalThis.location?.href ?? 'about:blank'): number {
  return new TextEncoder().encode(new URL(address, base).href).length
}

export async function openExternal(address: string, options: open_options = {}): Promise<handover> {
  const win = options.win ?? window
  try {
    if (addressLength(address, win.location.href) > EXTERNAL_ADDRESS_MAX_LENGTH) return 'too_long'
  } catch {
    return 'not_opened' // not an address at all
  }
  const shell = shellInterface(win)
  if (shell && typeof shell.open === 'function') {
    try {
      await shell.open(address)
      return 'opened'
    } catch (error) {
      console.warn('[QIVO] The address was not opened:', error)
      return 'not_opened'
    }
  }
  if (options.newWindow) win.open(address, '_blank', 'noopener,noreferrer')
  else win.location.assign(address)
  return 'asked'
}
