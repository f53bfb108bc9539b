import { execFile } from 'node:child_process'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'

/**
 * Runs a function body in a page loaded in WebKitGTK, the desktop shell's
 * engine, through the small webkit-eval program (compiled on first use
 * against the system's webkit2gtk-4.1, run under xvfb-run). Resolves with the
 * function's result, or with the reason WebKitGTK could not be used. The
 * page keeps its website data (IndexedDB, local storage) on disk as in the
 * shell, in a fresh directory per run that is removed afterwards, so every
 * run still starts empty.
 */

const run = promisify(execFile)
const SOURCE = fileURLToPath(new URL('./webkit-eval.c', import.meta.url))

export type webkit_outcome<T> = { ok: true; value: T } | { ok: false; reason: string }

/**
 * `profileDir`, when given, is the website data directory to use instead of a
 * fresh one; the caller makes and removes it. Two calls over one directory
 * restart the engine (web and storage processes) over the same data, as a
 * restart of the shell does.
 */
export async function evaluateInWebKit<T>(url: string, functionBody: string, profileDir?: string): Promise<webkit_outcome<T>> {
  const dir = await mkdtemp(join(tmpdir(), 'qivo-webkit-'))
  try {
    const binary = join(dir, 'webkit-eval')
    try {
      const { stdout: flags } = await run('pkg-config', ['--cflags', '--libs', 'webkit2gtk-4.1'])
      await run('cc', ['-O2', '-o', binary, SOURCE, ...flags.trim().split(/\s+/)])
    } catch (error) {
      return { ok: false, reason: `webkit2gtk-4.1 development files or a C compiler are missing (${String(error).split('\n')[0]})` }
    }
    try {
      // WebKit reports the load finished while a module script may still be running (on a busy machine it
      // often is): the body waits for the page's own load event, which comes after every module script.
      // Unless the page is cross-origin isolated, WebKit's clock counts whole milliseconds: such figures are refused.
      const body = [
        `if (document.readyState !== 'complete') await new Promise((done) => addEventListener('load', done, { once: true }));`,
        `if (!self.crossOriginIsolated) throw new Error('the page is not cross-origin isolated, so its clock counts whole milliseconds');`,
        functionBody,
      ].join('\n')
      // The screen is larger than the 1366x768 window, so the whole page is on screen as in the shell.
      const { stdout } = await run('xvfb-run', ['-a', '-s', '-screen 0 1920x1080x24', binary, url, body, profileDir ?? join(dir, 'profile')], {
        timeout: 600_000,
        maxBuffer: 16 * 1024 * 1024,
      })
      return { ok: true, value: JSON.parse(stdout.trim().split('\n').pop() ?? 'null') as T }
    } catch (error) {
      const stderr = String((error as { stderr?: unknown }).stderr ?? '').trim()
      return { ok: false, reason: `WebKitGTK did not run the page (${stderr || String(error).split('\n')[0]})` }
    }
  } finally {
    await rm(dir, { recursive: true, force: true })
  }
}

/** Runs `window[name].run(options)` of a bench page in WebKitGTK. */
export function runBenchInWebKit<T>(url: string, name: string, options: unknown): Promise<webkit_outcome<T>> {
  return evaluateInWebKit<T>(url, `return await window[${JSON.stringify(name)}].run(${JSON.stringify(options)})`)
}
