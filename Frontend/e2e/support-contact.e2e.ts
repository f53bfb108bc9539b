import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'

/**
 * The help centre's contact against the server, with no support contact set
 * up (the build's default): no number or address is shown as support's, and
 * the contact form hands the request to the mail application addressed to no
 * one, saying so before and after (in a browser: that the browser was asked);
 * an issue report too long to hand over is kept, with the reason.
 */

const OWNER = 701

/** The mailto: addresses the page asks the browser to open (an external handler, so no request reaches any server). */
async function watchMailto(page: Page): Promise<string[]> {
  const opened: string[] = []
  const cdp = await page.context().newCDPSession(page)
  await cdp.send('Page.enable')
  cdp.on('Page.frameRequestedNavigation', (event: { url: string }) => {
    if (event.url.startsWith('mailto:')) opened.push(event.url)
  })
  return opened
}

describe('help centre contact with no support contact set up', () => {
  const suite = browserSuite()

  it.each([
    [1366, 768],
    [1024, 600],
  ])('shows no invented contact and opens the mail application with no recipient (%ix%i)', async (width, height) => {
    const page = await suite.freshPage(width, { height })
    const opened = await watchMailto(page)
    await openSignedIn(page, suite.server, OWNER, '/support')
    await page.getByRole('heading', { name: 'Help & Support Center' }).waitFor()

    const live = page.locator('.help-live')
    await live.getByText('No support line is set up for this installation.').waitFor()
    expect(await live.locator('a').count()).toBe(0)
    expect(await live.textContent()).not.toMatch(/\+92|@|support@qivo\.pk|Mon-Sat/)

    await live.getByRole('button', { name: 'Request Support Callback' }).click()
    const contact = page.getByRole('dialog', { name: 'Contact Technical Support' })
    await contact.getByText('No support address is set up here: you fill in the recipient.').waitFor()
    await contact.getByLabel('Store / Branch Name').fill('Marlune Mart Clifton')
    await contact.getByLabel('Contact Person & Phone').fill('Hina – 0300 7654321')
    await contact.getByLabel('Describe what you need help with').fill('The drawer does not open after a cash sale.')
    await page.screenshot({ path: `/tmp/shell-links/support-contact-${width}.png` })
    await contact.getByRole('button', { name: 'Submit Ticket' }).click()
    await contact.getByText('Your browser was asked to open this message in your e-mail application. Fill in the recipient there, then press Send.').waitFor()
    await page.screenshot({ path: `/tmp/shell-links/support-contact-asked-${width}.png` })
    await expect.poll(() => opened.length).toBe(1)
    const mail = new URL(opened[0])
    expect(mail.pathname).toBe('')
    expect(mail.searchParams.get('subject')).toBe('Support request: POS & Thermal Printing – Marlune Mart Clifton')
    expect(mail.searchParams.get('body')).toContain('Contact: Hina – 0300 7654321')
    // Nothing went to a server.
    expect(suite.server.requests.filter((r) => r.method !== 'GET')).toEqual([])
  })

  it.each([
    [1366, 768],
    [1024, 600],
  ])('keeps an issue report too long for an e-mail address and says so (%ix%i)', async (width, height) => {
    const page = await suite.freshPage(width, { height })
    const opened = await watchMailto(page)
    await openSignedIn(page, suite.server, OWNER, '/support')
    await page.getByRole('button', { name: /Report an Issue/ }).click()
    const report = page.getByRole('dialog', { name: 'Report an Issue / Feedback' })
    const description = `The receipt printer stops half way. ${'Steps and log lines pasted in. '.repeat(2200)}`
    await report.getByLabel('What happened?').fill(description)
    await report.getByRole('button', { name: 'Send Report' }).click()
    await report.getByRole('alert').getByText('This message is too long to hand to an e-mail application. Shorten it, then send it again.').waitFor()
    await page.screenshot({ path: `/tmp/shell-links/support-issue-too-long-${width}.png` })
    expect(await report.getByLabel('What happened?').inputValue()).toBe(description)
    const send = await report.getByRole('button', { name: 'Send Report' }).boundingBox()
    expect(send && send.y + send.height <= height && send.x + send.width <= width).toBe(true)

    // Shortened, it goes out.
    await report.getByLabel('What happened?').fill('The receipt printer stops half way.')
    await report.getByRole('button', { name: 'Send Report' }).click()
    await report.getByText('Your browser was asked to open this message in your e-mail application.', { exact: false }).waitFor()
    await expect.poll(() => opened.length).toBe(1)
    expect(new URL(opened[0]).searchParams.get('body')).toContain('The receipt printer stops half way.')
  })
})
