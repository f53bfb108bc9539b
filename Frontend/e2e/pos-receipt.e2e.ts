import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'
import type { Browser, BrowserContext, Page } from 'playwright-core'
import { readFile } from 'node:fs/promises'
import { fileURLToPath } from 'node:url'
import { workerBrowser, newContext, startAppServer } from './support/browser'
import { buildPage } from './support/pageBuild'
import { storeSession } from './support/pageSession'
import { nextFrame, settled } from './support/settled'
import { recordShown, shownTexts } from './support/shownTexts'
import { startFakeServer, type FakeServer } from './fake-server/server'
import { seedDb } from './fake-server/seed'
import type { FakeUser } from './fake-server/types'
import { counterCatalogue } from './fake-server/routes/catalogue'
import { MARLUNE_BUSINESS_ID, seedUsers } from './fake-server/routes/auth'
import type { invoice } from '@/retail/types'

/**
 * The receipt in Chromium: printed alone through a hidden frame 290 px wide,
 * shared as a real PNG of the receipt's width when the device has no share
 * sheet (copied, downloaded, WhatsApp Web opened), and printed alone when
 * the page itself is printed. First on a test page that shows any sale,
 * then after real sales at the counter, online and offline.
 */

const PAGE_DIR = fileURLToPath(new URL('./pages/receipt', import.meta.url))
const OUT_DIR = fileURLToPath(new URL('./.build/receipt', import.meta.url))
const SHOTS_DIR = fileURLToPath(new URL('../test-results', import.meta.url))

const CASHIER: FakeUser = {
  id: 31, name: 'Sana Iqbal', email: 'sana.receipt@example.test', password: 'x', role: 'Cashier', business_id: 7, branch_id: 1,
}

const SALE: invoice = {
  invoiceNumber: 'INV-00004821',
  customer: 'Ayesha Khan',
  date: '2026-12-05T16:07:00Z',
  paymentMethod: 'Split',
  subtotal: 7208.5,
  discount: 50,
  tax: 721,
  total: 7879.5,
  items: [
    line('1_Default', 'Tapal Danedar 950g', 'Default', 1250, 2),
    line('2_Red_/_L', 'Polo Shirt', 'Red / L', 1499.5, 3),
    line('3_Carton', 'Olpers Milk 1L', 'Master Carton (12x1L)', 210, 1),
  ],
  payments: [],
}

function line(cartItemId: string, name: string, packType: string, price: number, quantity: number) {
  return {
    cartItemId, id: cartItemId, productId: cartItemId, name, sku: '', barcode: '', alternateBarcodes: [], allowFractional: false,
    saleUnit: null, wholesalePrice: null, pricingMode: 'retail' as const, price, unitPrice: price, cost: 0, stock: 10, packType,
    unit: 'pcs', image: '', quantity,
  }
}

interface print_call {
  inFrame: boolean
  title: string
  /** the receipt's width when the frame is given room to lay it out */
  receiptWidth: number | null
  /** the frame's position, right, bottom, width, height and border as it printed (it is gone soon after) */
  frameStyle: string[] | null
}

let browser: Browser
/** serves the test page */
let server: FakeServer
/** serves the built interface */
let appServer: FakeServer
let context: BrowserContext
let page: Page

beforeAll(async () => {
  await buildPage(PAGE_DIR, OUT_DIR)
  browser = await workerBrowser()
  server = await startFakeServer({ distDir: OUT_DIR })
  appServer = await startAppServer()
})
afterAll(async () => {
  await server?.close()
  await appServer?.close()
})
afterEach(async () => {
  await context?.close()
  for (const s of [server, appServer]) {
    s.clearOverrides()
    s.requests.length = 0
    Object.assign(s.db, seedDb())
  }
})

/**
 * Every window's print is replaced by a recorder (the page's and the print
 * frame's), and the share sheet is taken away, as on a desktop browser.
 */
async function prepareContext(width = 1366, height = 768, origin = server, user = CASHIER): Promise<void> {
  context = await newContext(browser, { width, height })
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: origin.url })
  await context.route('https://web.whatsapp.com/**', (route) => route.fulfill({ contentType: 'text/html', body: '<title>WhatsApp</title>' }))
  await storeSession(context, origin, user)
  await context.addInitScript(() => {
    delete (Navigator.prototype as { share?: unknown }).share
    delete (Navigator.prototype as { canShare?: unknown }).canShare
    window.print = () => {
      const frame = window.frameElement as HTMLIFrameElement | null
      let receiptWidth: number | null = null
      let frameStyle: string[] | null = null
      if (frame) {
        const s = frame.ownerDocument.defaultView!.getComputedStyle(frame)
        frameStyle = [s.position, s.right, s.bottom, s.width, s.height, s.borderTopWidth]
        frame.style.width = '800px'
        frame.style.height = '1200px'
        receiptWidth = document.getElementById('invoiceArea')?.getBoundingClientRect().width ?? null
        frame.style.width = '0'
        frame.style.height = '0'
      }
      const top = window.top as Window & { __prints?: unknown[] }
      top.__prints = [...(top.__prints ?? []), { inFrame: window !== window.top, title: document.title, receiptWidth, frameStyle }]
    }
  })
  page = await context.newPage()
}

async function showReceipt(sale: invoice = SALE, paperSize?: string): Promise<void> {
  if (paperSize) await context.addInitScript((size) => localStorage.setItem('qivo_receipt_paper_size', size), paperSize)
  await page.goto(`${server.url}/index.html`)
  await page.waitForFunction(() => !!window.__receipt)
  await page.evaluate((s) => window.__receipt!.show(s), sale)
  await page.locator('#invoiceArea').waitFor()
  // the return policy has arrived
  await page.locator('.receipt-policy').waitFor()
}

const prints = () => page.evaluate(() => ((window as { __prints?: print_call[] }).__prints ?? []) as print_call[])
const receiptWidth = () => page.locator('#invoiceArea').evaluate((el) => el.getBoundingClientRect().width)

/** The signature and the IHDR size of a PNG file. */
function pngSize(bytes: Uint8Array): { signature: string; width: number; height: number } {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength)
  return {
    signature: Buffer.from(bytes.subarray(0, 8)).toString('hex'),
    width: view.getUint32(16),
    height: view.getUint32(20),
  }
}
const PNG_SIGNATURE = '89504e470d0a1a0a'

/** Prints from the overlay and checks the frame: fixed, invisible, printed once 290 px wide with the title, then gone. */
async function expectFramePrint(title: string): Promise<void> {
  await page.getByRole('button', { name: 'Print Receipt' }).click()
  const frame = page.locator('iframe')
  await expect.poll(prints).toHaveLength(1)
  await expect.poll(() => prints()).toEqual([{ inFrame: true, title, receiptWidth: 290, frameStyle: ['fixed', '0px', '0px', '0px', '0px', '0px'] }])
  await frame.waitFor({ state: 'detached' })
  await settled(page)
  await expect.poll(() => prints()).toHaveLength(1)
}

/**
 * Shares from the overlay on a device without a share sheet and checks what
 * comes out: the download's name, a real PNG 2.5 times the receipt's width,
 * WhatsApp Web opened, the toast, and the same image on the clipboard with
 * white paper at its edges (Chromium lets the page read back what it wrote).
 */
const TOAST_TEXT = '[data-testid="toast-content"]'

async function expectSharedImage(fileName: string, shotName: string): Promise<void> {
  const shownWidth = await receiptWidth()
  const popup = context.waitForEvent('page')
  const downloaded = page.waitForEvent('download')
  // The toast shows for six seconds from the share, which reading the download can outlast on a busy
  // machine, and the page may draw no frame meanwhile (WhatsApp Web's window in front): what it showed
  // is noted as it appears, not looked for on screen.
  await recordShown(page, TOAST_TEXT)
  await page.getByRole('button', { name: 'Share on WhatsApp' }).click()
  const opened = await popup
  await opened.waitForLoadState('domcontentloaded')
  expect(opened.url()).toBe('https://web.whatsapp.com/')
  const download = await downloaded

  expect(download.suggestedFilename()).toBe(fileName)
  await download.saveAs(`${SHOTS_DIR}/${shotName}.png`)
  const png = pngSize(await readFile((await download.path())!))
  expect(png.signature).toBe(PNG_SIGNATURE)
  expect(Math.abs(png.width - shownWidth * 2.5), `image ${png.width}x${png.height}`).toBeLessThanOrEqual(1)
  expect(png.height).toBeGreaterThan(png.width)
  await expect.poll(() => shownTexts(page, TOAST_TEXT)).toContain('Invoice image copied & downloaded! Paste (Ctrl+V) directly into WhatsApp.')
  await expect.poll(() => page.getByRole('button', { name: 'Share on WhatsApp' }).isEnabled()).toBe(true)

  const copied = await page.evaluate(async () => {
    const [item] = await navigator.clipboard.read()
    const blob = await item.getType('image/png')
    const image = await createImageBitmap(blob)
    const canvas = new OffscreenCanvas(image.width, image.height)
    const g = canvas.getContext('2d')!
    g.drawImage(image, 0, 0)
    const at = (x: number, y: number) => [...g.getImageData(x, y, 1, 1).data].join(',')
    const w = image.width - 1
    const h = image.height - 1
    const edges = [at(0, 0), at(w, 0), at(0, h), at(w, h), at(0, h >> 1), at(w, h >> 1)]
    return { bytes: [...new Uint8Array(await blob.arrayBuffer())], edges }
  })
  const clip = pngSize(Uint8Array.from(copied.bytes))
  expect([clip.signature, clip.width, clip.height]).toEqual([PNG_SIGNATURE, png.width, png.height])
  expect(new Set(copied.edges)).toEqual(new Set(['255,255,255,255']))
}

describe('printing the receipt', () => {
  it.each([['80mm'], ['58mm']])('on a %s roll: a hidden frame prints it 290 px wide, once, and goes away', async (roll) => {
    await prepareContext()
    await showReceipt(SALE, roll)
    await expect.poll(() => receiptWidth()).toBe(roll === '58mm' ? 220 : 290)
    // Only the width and the type size follow the roll; the paper's margins stay.
    await expect.poll(() => page.locator('#invoiceArea').evaluate((el) => getComputedStyle(el).padding)).toBe('30px 25px')
    await expectFramePrint('Receipt - INV-00004821')
  })
  it('the page printed by the browser shows the receipt alone, top left, at its roll width', async () => {
    await prepareContext()
    await showReceipt(SALE, '58mm')
    await page.emulateMedia({ media: 'print' })
    const layout = await page.evaluate(() => {
      const visible = (selector: string) => {
        const el = document.querySelector(selector)
        return !!el && el.getClientRects().length > 0
      }
      const box = document.getElementById('invoiceArea')!.getBoundingClientRect()
      return {
        box: [Math.round(box.left), Math.round(box.top), box.width],
        shadow: getComputedStyle(document.querySelector('.receipt-sheet')!).filter,
        edge: getComputedStyle(document.getElementById('invoiceArea')!, '::before').display,
        counter: visible('#app > main > h1'),
        summary: visible('.summary-column'),
        buttons: visible('.done-actions'),
        rollRow: visible('.roll-row'),
      }
    })
    expect(layout).toEqual({ box: [0, 0, 220], shadow: 'none', edge: 'none', counter: false, summary: false, buttons: false, rollRow: false })
  })
})

describe('a long name or size on the receipt', () => {
  interface paper_figures {
    /** every line's Qty and Amount lie inside the paper */
    onPaper: boolean
    /** the most characters of a name or size laid out */
    laidOut: number
  }
  const LONG_SALE: invoice = {
    ...SALE,
    items: [...SALE.items, line('4_Long', `Basmati Rice ${'W'.repeat(65_000)}`, `Size ${'X'.repeat(65_000)}`, 100, 1)],
  }

  it.each([['80mm'], ['58mm']])('on a %s roll: Qty and Amount stay on the paper, on screen and as printed', async (roll) => {
    await prepareContext()
    // Each window (the page's and the print frame's) measures its own receipt; the frame does so as it prints.
    await context.addInitScript(() => {
      const measure = (): paper_figures => {
        const paper = document.getElementById('invoiceArea')!.getBoundingClientRect()
        const figures = [...document.querySelectorAll('.receipt-items .receipt-qty, .receipt-items .receipt-amount')].map((cell) => cell.getBoundingClientRect())
        const texts = [...document.querySelectorAll('.receipt-item-name, .receipt-item-detail')].map((text) => text.textContent!.length)
        return { onPaper: figures.length > 0 && figures.every((r) => r.left >= paper.left - 0.5 && r.right <= paper.right + 0.5), laidOut: Math.max(...texts) }
      }
      const shown = window as Window & { __paperFigures?: () => paper_figures }
      shown.__paperFigures = measure
      const recordPrint = window.print
      window.print = () => {
        const frame = window.frameElement as HTMLIFrameElement | null
        if (frame) {
          // Laid out at a width of its own while it prints, as the recorder does.
          frame.style.width = '800px'
          frame.style.height = '1200px'
          ;(window.top as Window & { __printedFigures?: paper_figures }).__printedFigures = measure()
          frame.style.width = '0'
          frame.style.height = '0'
        }
        recordPrint()
      }
    })
    await showReceipt(LONG_SALE, roll)
    const onScreen = await page.evaluate(() => (window as Window & { __paperFigures?: () => paper_figures }).__paperFigures!())
    expect(onScreen.onPaper).toBe(true)
    expect(onScreen.laidOut).toBeLessThan(1000)
    await expectFramePrint('Receipt - INV-00004821')
    const printed = await page.evaluate(() => (window as Window & { __printedFigures?: paper_figures }).__printedFigures)
    expect(printed?.onPaper).toBe(true)
    expect(printed!.laidOut).toBeLessThan(1000)
  })
})

describe('sharing the receipt image without a share sheet', () => {
  it.each([
    ['80mm', 1366],
    ['58mm', 1366],
    ['80mm', 900], // the receipt column is out of sight at this width, yet the image is still made
  ])('on a %s roll at %i px: downloads a PNG of the receipt, copies it and opens WhatsApp Web', async (roll, width) => {
    await prepareContext(width)
    // The image renderer draws a copy of the page in a frame of its own, style sheets included. Served
    // uncached, they are fetched again for the copy, and arrive there only ten frames after the copy
    // asked for them: well after the renderer's first look at its loaded copy (a twentieth of a second
    // on). The image has the receipt's width only when the renderer waits for them.
    const copySheets: string[] = []
    await context.route(/\/assets\/.*\.css$/, async (route) => {
      const response = await route.fetch()
      if (route.request().frame() !== page.mainFrame()) {
        copySheets.push(route.request().url())
        for (let frame = 0; frame < 10; frame += 1) await nextFrame(page)
      }
      await route.fulfill({ response, headers: { ...response.headers(), 'cache-control': 'no-store' } })
    })
    await showReceipt(SALE, roll)
    await expect.poll(() => receiptWidth()).toBe(roll === '58mm' ? 220 : 290)
    if (width < 992) expect(await page.locator('#invoiceArea').isVisible()).toBe(true) // laid out, but off screen
    await expectSharedImage('QIVO-Invoice-INV00004821.png', `pos-receipt-image-${roll}-${width}`)
    expect(copySheets.length).toBeGreaterThan(0)
  })
})

describe('after a sale at the counter', () => {
  const SALESPERSON = seedUsers().find((u) => u.role === 'Salesperson')!

  async function sellTea(offline: boolean): Promise<void> {
    const { categories, products } = counterCatalogue(MARLUNE_BUSINESS_ID)
    appServer.db.categories = categories
    appServer.db.products = products
    await prepareContext(1366, 768, appServer, SALESPERSON)
    await page.goto(`${appServer.url}/POS`)
    await page.locator('.product-card', { hasText: 'Gold Danedar Tea' }).click()
    await page.locator('[data-testid="cart-lines"] > li', { hasText: 'Gold Danedar Tea' }).waitFor()
    if (offline) {
      await context.setOffline(true)
      await page.getByTestId('badge-offline').waitFor()
    }
    await page.getByTestId('confirm-order').click()
    await page.getByTestId('success-overlay').waitFor()
    await page.locator('.receipt-policy').waitFor()
  }

  it('a cash sale: the receipt shows the server\'s number, prints through the frame, shares as an image, and the next sale starts', async () => {
    await sellTea(false)
    const [sale] = appServer.db.sales as { invoice_number: string; total: number }[]
    const invoiceNumber = String(sale.invoice_number)
    expect(invoiceNumber).toMatch(/^INV-\d{8}$/)
    const overlay = page.getByTestId('success-overlay')
    await expect(overlay.locator('[data-fact="invoice"]').textContent()).resolves.toBe(invoiceNumber)
    await expect(overlay.locator('[data-fact="method"]').textContent()).resolves.toBe('Cash')
    const receipt = (await page.locator('#invoiceArea').innerText()).replace(/\s+/g, ' ')
    expect(receipt).toContain('Gold Danedar Tea')
    expect(receipt).toContain(`Invoice No: ${invoiceNumber}`)
    expect(receipt).toContain('Exchange within 7 days with the original receipt.')
    expect(receipt).not.toContain('OFFLINE RECEIPT')
    await page.screenshot({ path: `${SHOTS_DIR}/pos-receipt-counter.png` })

    await expectFramePrint(`Receipt - ${invoiceNumber}`)
    await expectSharedImage(`QIVO-Invoice-${invoiceNumber.replace('-', '')}.png`, 'pos-receipt-counter-image')

    await page.getByRole('button', { name: 'Start New Sale' }).click()
    await page.getByTestId('success-overlay').waitFor({ state: 'detached' })
    await page.waitForURL((url) => url.pathname === '/POS' && url.search === '?tab=sales')
    await expect.poll(() => page.locator('[data-testid="cart-lines"] > li').count()).toBe(0)
  })

  it('offline: the receipt says it waits for the server', async () => {
    await sellTea(true)
    const banner = page.getByTestId('receipt-offline')
    await expect(banner.textContent()).resolves.toContain('*** OFFLINE RECEIPT — PENDING SERVER SYNC ***')
    await expect(page.locator('[data-fact="invoice"]').textContent()).resolves.toMatch(/^INV-OFFLINE-\d{6}$/)
    expect(appServer.requestsTo('POST', '/sales')).toEqual([])
  })
})

describe('look', () => {
  it('overlay with the receipt at 1366x768', async () => {
    await prepareContext()
    await showReceipt({ ...SALE, is_offline_pending: true, invoiceNumber: 'INV-OFFLINE-482113' })
    await page.screenshot({ path: `${SHOTS_DIR}/pos-receipt-overlay.png` })
    await page.locator('#invoiceArea').screenshot({ path: `${SHOTS_DIR}/pos-receipt-paper.png` })
    await expect.poll(() => page.locator('[data-testid="receipt-offline"]').textContent()).toContain('*** OFFLINE RECEIPT — PENDING SERVER SYNC ***')
  })
})
