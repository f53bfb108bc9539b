// @vitest-environment node
import { describe, expect, it, vi } from 'vitest'
import { EXTERNAL_ADDRESS_MAX_LENGTH, openExternal, type handover, type open_options } from './externalAddress'

/** A page window: inside the shell (its interface object with `open`) or a browser's. */
function pageWindow(shellOpen?: (address: string) => Promise<unknown>) {
  const shell = shellOpen ? { invoke: vi.fn(), open: vi.fn(shellOpen) } : undefined
  const win = { location: { href: 'qivo://qivo-app/support', assign: vi.fn() }, open: vi.fn(), __QIVO_SHELL__: shell }
  return { win, shell, handed: () => [...(shell?.open.mock.calls ?? []), ...win.location.assign.mock.calls, ...win.open.mock.calls] }
}

const taken = () => Promise.resolve(null)
const refused = () => Promise.reject('no application opened the address: Operation not supported')
const chat = (length: number) => 'https://wa.me/send?text=' + 'a'.repeat(length - 'https://wa.me/send?text='.length)

describe('openExternal', () => {
  it.each<[string, string, ((address: string) => Promise<unknown>) | undefined, open_options, handover, unknown[][]]>([
    ['the shell hands a number over', 'tel:+923001234567', taken, {}, 'opened', [['tel:+923001234567']]],
    ['the shell hands a mail with no recipient over', 'mailto:?subject=Hi&body=x', taken, {}, 'opened', [['mailto:?subject=Hi&body=x']]],
    ['no application takes it in the shell', 'mailto:?subject=Hi', refused, {}, 'not_opened', [['mailto:?subject=Hi']]],
    ['a browser is sent to a mail address', 'mailto:?subject=Hi', undefined, {}, 'asked', [['mailto:?subject=Hi']]],
    ['a browser opens a web page in a window that cannot reach back', 'https://wa.me/send?text=Hi', undefined, { newWindow: true }, 'asked', [['https://wa.me/send?text=Hi', '_blank', 'noopener,noreferrer']]],
    ['an address at the limit goes out', chat(EXTERNAL_ADDRESS_MAX_LENGTH), taken, { newWindow: true }, 'opened', [[chat(EXTERNAL_ADDRESS_MAX_LENGTH)]]],
    ['one byte over the limit is handed to no one, in the shell', chat(EXTERNAL_ADDRESS_MAX_LENGTH + 1), taken, { newWindow: true }, 'too_long', []],
    ['one byte over the limit is handed to no one, in a browser', chat(EXTERNAL_ADDRESS_MAX_LENGTH + 1), undefined, { newWindow: true }, 'too_long', []],
    // Each "é" goes out as %C3%A9: six bytes of the address the shell measures.
    ['the limit counts the address as it goes out', 'https://wa.me/send?text=' + 'é'.repeat(EXTERNAL_ADDRESS_MAX_LENGTH / 6), taken, {}, 'too_long', []],
  ])('%s', async (_, address, shellOpen, options, outcome, handed) => {
    const page = pageWindow(shellOpen)
    vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    expect(await openExternal(address, { ...options, win: page.win as unknown as Window })).toBe(outcome)
    expect(page.handed()).toEqual(handed)
  })
})
