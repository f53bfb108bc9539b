import { builtinEnvironments, type Environment } from 'vitest/runtime'

/**
 * Vitest's happy-dom, closed at the end of each test file instead of drained.
 *
 * Vitest's own teardown aborts the window's tasks and then waits until no
 * timer is left, while the window still takes new ones. A screen whose work
 * was still under way when its file ended (a request the abort cut, an
 * IndexedDB read finishing) can then start an interval in that wait, and the
 * wait never ends: the worker, and with it the whole run, hangs without a
 * word. Closing the window destroys its task manager first, so a timer
 * started after the end is cleared as it is made.
 */
const happyDom = builtinEnvironments['happy-dom']

type happy_window = { happyDOM: { close(): Promise<void> } }

export default {
  ...happyDom,
  name: 'happy-dom-closing',
  async setupVM(options) {
    const environment = await happyDom.setupVM!(options)
    const window = environment.getVmContext() as unknown as happy_window
    return {
      getVmContext: environment.getVmContext,
      teardown: () => window.happyDOM.close(),
    }
  },
} satisfies Environment
