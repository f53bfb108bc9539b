/**
 * What the interface knows of the native desktop shell: the shell serves the
 * page on its own scheme and host, and injects three globals before any of
 * the page's scripts run.
 */
export const SHELL_SCHEME = 'qivo:'
export const SHELL_HOST_WORD = 'qivo-app'

/** The global interface object, the command channel and the window-information object. */
export const SHELL_GLOBALS = ['__QIVO_IPC__', '__QIVO_SHELL__', '__QIVO_WINDOW__'] as const

/** The word the shell answers as `environment` of `get_desktop_environment`. */
export const SHELL_ENVIRONMENT = 'qivo_desktop'

export interface ShellInterface {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>
  /** Hands an address to the system's default application: resolves once one took it, rejects with why none did. */
  open?(address: string): Promise<unknown>
}

/** True when any of the shell's injected globals is present on the window. */
export function hasShellGlobals(win: Window | undefined = globalThis.window): boolean {
  if (!win) return false
  const record = win as unknown as Record<string, unknown>
  return SHELL_GLOBALS.some((name) => record[name] !== undefined && record[name] !== null)
}

/** True when the page is served by the shell: its origin, its scheme or its injected globals say so. */
export function runsInDesktopShell(win: Window | undefined = globalThis.window): boolean {
  if (!win) return false
  const { protocol, host } = win.location
  return protocol === SHELL_SCHEME || host.includes(SHELL_HOST_WORD) || hasShellGlobals(win)
}

/** The shell's global interface object, when it offers `invoke`. */
export function shellInterface(win: Window | undefined = globalThis.window): ShellInterface | null {
  const shell = (win as unknown as { __QIVO_SHELL__?: Partial<ShellInterface> } | undefined)?.__QIVO_SHELL__
  return shell && typeof shell.invoke === 'function' ? (shell as ShellInterface) : null
}
