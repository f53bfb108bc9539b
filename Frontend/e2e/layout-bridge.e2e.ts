import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { fileURLToPath } from 'node:url'
import { startFakeServer, type FakeServer } from './fake-server/server'
import { buildPage } from './support/pageBuild'
import { layoutSuite, openSignedIn, queueOfflineSales } from './support/layoutPage'
import { settled } from './support/settled'

// The desktop bridge in Chromium, where there is no shell: the browser's own
// answers, and the exit question of the welcome screen with offline sales
// queued in the interface's local database.

const PAGE_DIR = fileURLToPath(new URL('./pages/bridge', import.meta.url))
const OUT_DIR = fileURLToPath(new URL('./.build/bridge', import.meta.url))

const suite = layoutSuite()

describe('desktop bridge in a browser', () => {
  let harness: FakeServer

  beforeAll(async () => {
    await buildPage(PAGE_DIR, OUT_DIR)
    harness = await startFakeServer({ distDir: OUT_DIR })
  })
  afterAll(() => harness?.close())

  it('answers as a browser and leaves the window alone', async () => {
    const page = await suite.freshPage()
    await page.goto(harness.url + '/index.html')
    await page.waitForFunction(() => !!window.__bridge)
    const answers = await page.evaluate(async () => {
      const bridge = window.__bridge!
      return {
        shell: bridge.isDesktopShell(),
        environment: Object.entries(await bridge.getDesktopEnvironment()),
        minimized: await bridge.minimizeWindow(),
        maximized: await bridge.toggleMaximize(),
        platform: navigator.platform,
      }
    })
    expect(answers).toEqual({
      shell: false,
      environment: [
        ['environment', 'browser_pwa'],
        ['platform', answers.platform],
        ['app_version', '1.0.0'],
        ['is_native', false],
      ],
      minimized: false,
      maximized: false,
      platform: answers.platform,
    })
  })

  it('"Exit App" on the welcome screen names the sales still waiting; Cancel keeps the page', async () => {
    const page = await suite.freshPage()
    await openSignedIn(page, suite.server, 701, '/sales', { holdSync: true })
    await queueOfflineSales(page, 3)
    await page.goto(suite.server.url + '/welcome')
    await page.getByTestId('saved-session').waitFor()

    const questions: string[] = []
    page.once('dialog', (dialog) => {
      questions.push(dialog.message())
      void dialog.dismiss()
    })
    await page.getByRole('button', { name: 'Exit App' }).click()
    await expect.poll(() => questions).toHaveLength(1)
    expect(questions[0]).toBe(
      'Notice: You have 3 offline transaction(s) pending sync.\n' +
        'Your transactions are safely saved in local storage and will sync automatically when reconnected.\n\n' +
        'Do you want to exit now?',
    )
    await settled(page, suite.server)
    expect(page.isClosed()).toBe(false)
    expect(new URL(page.url()).pathname).toBe('/welcome')
  })
})
