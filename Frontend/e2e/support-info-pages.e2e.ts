import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { startDemoOffline } from './support/demoStart'

/**
 * The information pages: "/about" opens without a session inside the main
 * layout and asks no server anything; "/branches" is the business summary, not
 * the settings' branches; the static download page offers only what exists.
 */

const SHOTS = process.env.SUPPORT_SCREENSHOTS

describe('information pages', () => {
  const suite = browserSuite()

  it('shows /about without a session, inside the main layout, fetching nothing', async () => {
    const page = await suite.freshPage(1024, { height: 600 })
    const asked: string[] = []
    page.on('request', (request) => {
      if (new URL(request.url()).pathname.startsWith('/api/')) asked.push(request.url())
    })
    await page.goto(`${suite.server.url}/about`)
    await page.getByRole('heading', { name: 'Tell us about your business' }).waitFor()
    await expect.poll(() => page.locator('[aria-current="step"]').textContent()).toContain('Business Information')
    await expect.poll(() => page.getByLabel('Business Type').inputValue()).toBe('General Store')
    await expect.poll(() => page.locator('.frame-header').count()).toBe(1)
    await page.getByRole('button', { name: 'Continue' }).click()
    expect(new URL(page.url()).pathname).toBe('/about')
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/about-1024.png` })
    expect(asked).toEqual([])
  }, 60_000)

  it('shows the business summary at /branches and the business details at /information', async () => {
    const page = await suite.freshPage(1366, { height: 768 })
    page.setDefaultTimeout(15_000)
    await startDemoOffline(page, suite.server.url, 'Multi')
    await page.goto(`${suite.server.url}/branches`)
    await page.getByRole('heading', { name: 'Review your business setup' }).waitFor()
    await expect.poll(() => page.locator('.setup-step.done').count()).toBe(3)
    // The demo's own business and main branch, each card leading to the wizard page that edits it.
    await page.locator('.review-block dd', { hasText: 'Velmora Main Store' }).waitFor()
    await expect.poll(() => page.getByRole('link', { name: /^Edit / }).evaluateAll((links) => links.map((a) => a.getAttribute('href')))).toEqual([
      '/businesssetup1', '/mainstoresetup', '/preferences',
    ])
    expect(await page.locator('.info-card').textContent()).not.toMatch(/Al-Noor|Muhammad Usman|Lahore, Punjab/)
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/branches-1366.png` })

    await page.goto(`${suite.server.url}/information`)
    await page.getByRole('heading', { name: 'Business Details' }).waitFor()
    await expect.poll(() => page.getByLabel('Country').inputValue()).toBe('Pakistan')
    const chooser = page.waitForEvent('filechooser')
    await page.getByRole('button', { name: 'Upload Logo' }).click()
    expect((await chooser).isMultiple()).toBe(false)
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/information-1366.png` })
  }, 60_000)

  it('serves the download page with a launch link and no made-up sizes or checksums', async () => {
    const page = await suite.freshPage(1366, { height: 768 })
    const reply = await page.goto(`${suite.server.url}/download.html`)
    expect(reply?.status()).toBe(200)
    await page.getByRole('link', { name: 'Launch QIVO' }).waitFor()
    const text = (await page.locator('body').textContent()) ?? ''
    expect(text).not.toMatch(/\b(MB|KB|GB|SHA-?256|MD5)\b/i)
    await expect.poll(() => page.locator('script').count()).toBe(0)
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/download-1366.png`, fullPage: true })
  }, 60_000)
})
