// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick } from 'vue'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { provideCounterState, type CounterState } from '@/pos/counterState'
import type { invoice } from '@/retail/types'
import SuccessOverlay from './SuccessOverlay.vue'
import { PAPER_SIZE_KEY } from '@/session/localKeys'
import { FRAME_LIFETIME_MS, PRINT_DELAY_MS, printReceipt } from './printReceipt'
import { line, sale } from './receiptFixtures.testkit'
import { canvasPng, renderElementCanvas } from './elementImage'
import { shareReceiptImage } from './receiptShare'

const toast = vi.hoisted(() => ({ success: vi.fn(), error: vi.fn(), info: vi.fn(), warning: vi.fn() }))
vi.mock('@/common/toast', () => ({ useToast: () => toast }))
// jsdom draws nothing: the renderer is replaced by a canvas stand-in, the rest of the sharing is real.
vi.mock('./elementImage', () => ({ renderElementCanvas: vi.fn(), canvasPng: vi.fn() }))

// The real settings read, with a signal once it has been answered.
const settled = vi.hoisted(() => vi.fn())
vi.mock('./shopHeading', async (importOriginal) => {
  const real = await importOriginal<typeof import('./shopHeading')>()
  return { ...real, loadShopDetails: () => real.loadShopDetails().finally(settled) }
})

// The real sharing, with a signal once it is over.
const shareSettled = vi.hoisted(() => vi.fn())
vi.mock('./receiptShare', async (importOriginal) => {
  const real = await importOriginal<typeof import('./receiptShare')>()
  return { ...real, shareReceiptImage: (request: Parameters<typeof real.shareReceiptImage>[0]) => real.shareReceiptImage(request).finally(shareSettled) }
})

const api = setUpApiServer()
const PNG = new Blob([new Uint8Array([0x89, 0x50, 0x4e, 0x47])], { type: 'image/png' })

let mounted: VueWrapper | null = null

beforeEach(() => {
  vi.clearAllMocks()
  vi.mocked(renderElementCanvas).mockResolvedValue(document.createElement('canvas'))
  vi.mocked(canvasPng).mockResolvedValue(PNG)
})
afterEach(() => {
  mounted?.unmount()
  mounted = null
  vi.useRealTimers()
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

/** The overlay inside a stand-in counter screen that owns the counter state. */
async function openOverlay(invoice: invoice | null = sale(), shown = true) {
  let state!: CounterState
  const Counter = defineComponent({
    setup() {
      state = provideCounterState()
      state.completedInvoice.value = invoice
      state.successShown.value = shown
      return () => h(SuccessOverlay, { storeName: 'Marlune Mart (Clifton)' })
    },
  })
  mounted = mount(Counter, { attachTo: document.body })
  // The return policy is read from the server when the overlay mounts; the test goes on once it has been answered.
  await vi.waitFor(() => expect(settled).toHaveBeenCalled())
  await flushPromises()
  const overlay = mounted.findComponent(SuccessOverlay)
  const $ = (selector: string) => document.querySelector<HTMLElement>(selector)
  const button = (text: string) => [...document.querySelectorAll('button')].find((b) => b.textContent!.trim() === text)!
  return { state, overlay, $, button }
}

const receiptText = () => document.getElementById('invoiceArea')!.textContent!.replace(/\s+/g, ' ')

describe('success overlay', () => {
  it('stays hidden until a sale completes, then shows the sale and its receipt', async () => {
    const { state, $ } = await openOverlay(null, false)
    expect($('[data-testid="success-overlay"]')).toBeNull()
    state.completedInvoice.value = sale({ total: 3407.99, paymentMethod: 'Split', customer: 'Ayesha Khan' })
    state.successShown.value = true
    await nextTick()
    expect($('.done-title')!.textContent).toBe('Sale Completed Successfully')
    expect(
      ['invoice', 'total', 'method', 'customer'].map((fact) => $(`[data-fact="${fact}"]`)!.textContent),
    ).toEqual(['INV-00000042', 'PKR 3,407.99', 'Split', 'Ayesha Khan'])
    expect(receiptText()).toContain('MARLUNE MART (CLIFTON)')
    expect(receiptText()).toContain('Invoice No:INV-00000042')
    expect(receiptText()).toContain('Date:Dec 5, 2026, 9:07 PM')
    expect(receiptText()).toContain('Customer:Ayesha Khan')
    // The payment method is not printed.
    expect(receiptText()).not.toMatch(/Split/)
  })

  it.each([
    ['the address and phone the shop keeps', { address: 'Shop 4, Saddar Bazaar, Karachi', phone: '0300 1234567' }, ['Shop 4, Saddar Bazaar, Karachi', 'Tel: 0300 1234567']],
    ['only the address', { address: 'Main Boulevard, Lahore', phone: '  ' }, ['Main Boulevard, Lahore']],
    ['no line at all when the settings carry neither', {}, []],
  ])('heads the receipt with %s', async (_case, template, lines) => {
    api.server.db.settings = { receipt_settings: template, receipt_footer: '' }
    await openOverlay()
    const head = [...document.querySelectorAll('.receipt-head > div')].map((row) => row.textContent)
    expect(head).toEqual(['MARLUNE MART (CLIFTON)', ...lines])
    expect(receiptText()).not.toContain('Market Road')
  })

  it('prints the return policy the server holds', async () => {
    api.server.db.settings = { receipt_settings: { return_policy: 'Exchange within 7 days.' }, receipt_footer: 'x' }
    const { $ } = await openOverlay()
    expect($('.receipt-policy')!.textContent).toBe('Exchange within 7 days.')
    expect(api.server.requestsTo('GET', '/settings')).toHaveLength(1)
  })

  it('prints no policy line when the settings cannot be read', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.override('GET', '/settings', () => ({ status: 500, body: { message: 'down' } }))
    const { $ } = await openOverlay()
    expect($('.receipt-policy')).toBeNull()
    expect(receiptText()).toContain('Thank you for shopping with us!')
  })

  it.each([
    ['the close button', (o: Awaited<ReturnType<typeof openOverlay>>) => o.$('.overlay-close')!.click()],
    ['Start New Sale', (o: Awaited<ReturnType<typeof openOverlay>>) => o.button('Start New Sale').click()],
    ['a click on the background', (o: Awaited<ReturnType<typeof openOverlay>>) => o.$('.qivo-receipt-overlay')!.click()],
    [
      'Escape',
      (o: Awaited<ReturnType<typeof openOverlay>>) =>
        o.$('.qivo-receipt-overlay')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })),
    ],
  ])('%s asks for a new sale', async (_case, act) => {
    const opened = await openOverlay()
    expect(opened.$('.overlay-close')!.title).toBe('Close and return to Sales')
    act(opened)
    expect(opened.overlay.emitted('new-sale')).toHaveLength(1)
  })

  it('a click on the card or the receipt does not close it', async () => {
    const { $, overlay } = await openOverlay()
    $('.sale-done-card')!.click()
    $('#invoiceArea')!.click()
    expect(overlay.emitted('new-sale')).toBeUndefined()
  })
})

describe('receipt layout by data', () => {
  it.each([
    [true, 'INV-OFFLINE-123456'],
    [false, 'INV-00000042'],
  ])('offline %s: banner shown only for a sale awaiting sync', async (offline, invoiceNumber) => {
    const { $ } = await openOverlay(sale({ invoiceNumber, ...(offline ? { is_offline_pending: true as const } : {}) }))
    const banner = $('[data-testid="receipt-offline"]')
    expect(banner?.textContent?.trim() ?? null).toBe(offline ? '*** OFFLINE RECEIPT — PENDING SERVER SYNC ***' : null)
    if (banner) {
      // between the header and the invoice rows
      expect(banner.previousElementSibling!.className).toBe('receipt-head')
      expect(banner.nextElementSibling!.className).toBe('receipt-meta')
    }
  })

  it('prints sub-lines only for variations and packs', async () => {
    await openOverlay(
      sale({
        items: [
          line({ cartItemId: '1_Default', name: 'Plain Soap', packType: 'Default', price: 95, quantity: 2 }),
          line({ cartItemId: '2_Single_Pack', name: 'Scanned Juice', packType: 'Single Pack', price: 120, quantity: 1 }),
          line({ cartItemId: '3_Red_/_L', name: 'Polo Shirt', packType: 'Red / L', price: 1499.5, quantity: 3 }),
          line({ cartItemId: '4_Carton', name: 'Olpers 1L', packType: 'Master Carton (12x1L)', price: 3300, quantity: 1 }),
        ],
      }),
    )
    const rows = [...document.querySelectorAll('.receipt-line')].map((row) => [
      row.querySelector('.receipt-item-name')!.textContent,
      row.querySelector('.receipt-item-detail')?.textContent ?? null,
      row.querySelector('.receipt-qty')!.textContent,
      row.querySelector('.receipt-amount')!.textContent,
    ])
    expect(rows).toEqual([
      ['Plain Soap', null, '2', '190'],
      ['Scanned Juice', null, '1', '120'],
      ['Polo Shirt', 'Red / L', '3', '4,498.5'],
      ['Olpers 1L', 'Master Carton (12x1L)', '1', '3,300'],
    ])
  })

  it.each([
    [0, [['Subtotal', '23,200'], ['VAT (10%)', '2,320'], ['Total (PKR)', '25,520']]],
    [100, [['Subtotal', '23,200'], ['Discount', '100'], ['VAT (10%)', '2,320'], ['Total (PKR)', '25,420']]],
  ])('discount %s: the totals add up, the tax between the discount and the total', async (discount, rows) => {
    const { $ } = await openOverlay(sale({ subtotal: 23200, discount, tax: 2320, total: 25520 - discount }))
    const printed = [...$('.receipt-totals')!.children].map((row) => [...row.children].map((cell) => cell.textContent))
    expect(printed).toEqual(rows)
  })
})

describe('roll width', () => {
  it.each([
    [null, '80mm', '80mm'],
    ['80mm', '80mm', '80mm'],
    ['58mm', '58mm', '58mm'],
    ['A4', '80mm', null],
    ['garbage', '80mm', null],
  ])('stored %j lays the receipt out at %s with %j highlighted', async (stored, layout, pressed) => {
    if (stored !== null) localStorage.setItem(PAPER_SIZE_KEY, stored)
    const { $ } = await openOverlay()
    expect($('#invoiceArea')!.classList.contains(`receipt--${layout}`)).toBe(true)
    const highlighted = [...document.querySelectorAll('.roll-row button[aria-pressed="true"]')].map((b) => b.textContent!.trim())
    expect(highlighted).toEqual(pressed === null ? [] : [pressed])
  })

  it('a choice narrows or widens the receipt and is remembered', async () => {
    localStorage.setItem(PAPER_SIZE_KEY, 'A4')
    const { $, button } = await openOverlay()
    button('58mm').click()
    await nextTick()
    expect($('#invoiceArea')!.className).toContain('receipt--58mm')
    expect(localStorage.getItem(PAPER_SIZE_KEY)).toBe('58mm')
    button('80mm').click()
    await nextTick()
    expect($('#invoiceArea')!.className).toContain('receipt--80mm')
    expect(localStorage.getItem(PAPER_SIZE_KEY)).toBe('80mm')
  })
})

describe('printing', () => {
  it('prints the receipt once through a hidden frame, then removes the frame', async () => {
    localStorage.setItem(PAPER_SIZE_KEY, '58mm')
    const { button } = await openOverlay(sale({ invoiceNumber: 'INV-00000077' }))
    vi.useFakeTimers()
    const pagePrint = vi.spyOn(window, 'print').mockImplementation(() => undefined)
    button('Print Receipt').click()

    const frame = document.querySelector('iframe')!
    expect(frame.style.cssText).toBe('position: fixed; right: 0px; bottom: 0px; width: 0px; height: 0px; border: 0px;')
    const framed = frame.contentDocument!
    expect(framed.title).toBe('Receipt - INV-00000077')
    expect(framed.body.firstElementChild!.id).toBe('invoiceArea')
    expect(framed.body.textContent).toContain('Tapal Danedar 950g')
    expect(framed.querySelector('style')!.textContent).toContain('width: 290px')
    const print = vi.fn()
    const focus = vi.fn()
    Object.assign(frame.contentWindow!, { print, focus })

    vi.advanceTimersByTime(PRINT_DELAY_MS - 1)
    expect(print).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect([focus.mock.calls.length, print.mock.calls.length]).toEqual([1, 1])
    vi.advanceTimersByTime(FRAME_LIFETIME_MS - 1)
    expect(frame.isConnected).toBe(true)
    vi.advanceTimersByTime(1)
    expect(frame.isConnected).toBe(false)
    vi.advanceTimersByTime(10_000)
    expect(print).toHaveBeenCalledTimes(1)
    expect(pagePrint).not.toHaveBeenCalled()
  })

  it('a hostile product name reaches the print frame as text only', async () => {
    const name = '</div><script>window.parent.pwned = 1</script><img src=x onerror="alert(1)">'
    const { button } = await openOverlay(sale({ invoiceNumber: '</title><script>1</script>', customer: '<b>Eve</b>', items: [line({ name })] }))
    vi.useFakeTimers()
    button('Print Receipt').click()
    const framed = document.querySelector('iframe')!.contentDocument!
    expect(framed.title).toBe('Receipt - </title><script>1</script>')
    expect(framed.querySelectorAll('script, img, b')).toHaveLength(0)
    expect(framed.querySelector('.receipt-item-name')!.textContent).toBe(name)
  })

  it('prints the whole page when there is no receipt to print', () => {
    const pagePrint = vi.spyOn(window, 'print').mockImplementation(() => undefined)
    printReceipt(null, 'INV-1')
    expect(pagePrint).toHaveBeenCalledTimes(1)
    expect(document.querySelector('iframe')).toBeNull()
  })
})

describe('the keyboard on the receipt screen', () => {
  type where = 'the overlay' | 'Print Receipt' | 'the page body'
  /** Gives the focus to one place of the screen, as the cashier (or a print frame that went) left it. */
  function focus(o: Awaited<ReturnType<typeof openOverlay>>, place: where): HTMLElement {
    const target = place === 'the overlay' ? o.$('.qivo-receipt-overlay')! : place === 'Print Receipt' ? o.button('Print Receipt') : document.body
    if (target === document.body) (document.activeElement as HTMLElement | null)?.blur()
    else target.focus()
    expect(document.activeElement).toBe(target)
    return target
  }
  const key = (target: HTMLElement, name: string, extra: KeyboardEventInit = {}) => {
    const event = new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true, ...extra })
    target.dispatchEvent(event)
    return event
  }

  it.each<where>(['the overlay', 'Print Receipt', 'the page body'])('with the focus on %s, a scan starts the next sale with its code and presses nothing', async (place) => {
    const o = await openOverlay()
    const pagePrint = vi.spyOn(window, 'print').mockImplementation(() => undefined)
    const target = focus(o, place)
    for (const char of 'SKU-00042') key(target, char)
    const enter = key(target, 'Enter')
    expect(o.overlay.emitted('scan')).toEqual([['SKU-00042']])
    expect(o.overlay.emitted('new-sale')).toBeUndefined()
    // Its Enter is taken: a focused button is not pressed by it.
    expect(enter.defaultPrevented).toBe(true)
    expect([pagePrint.mock.calls.length, document.querySelectorAll('iframe').length]).toEqual([0, 0])
  })

  it.each<where>(['the overlay', 'Print Receipt', 'the page body'])('with the focus on %s, Escape closes it and Tab stays among its actions', async (place) => {
    const o = await openOverlay()
    const target = focus(o, place)
    for (const shift of [false, true, false, false]) {
      key(document.activeElement as HTMLElement, 'Tab', { shiftKey: shift })
      expect(o.$('.qivo-receipt-overlay')!.contains(document.activeElement)).toBe(true)
    }
    key(place === 'the page body' ? target : (document.activeElement as HTMLElement), 'Escape')
    expect(o.overlay.emitted('new-sale')).toHaveLength(1)
    expect(o.overlay.emitted('scan')).toBeUndefined()
  })

  it('keys typed at a person’s pace are no scan', async () => {
    const o = await openOverlay()
    let at = 0
    vi.spyOn(KeyboardEvent.prototype, 'timeStamp', 'get').mockImplementation(() => (at += 400))
    for (const char of 'abc') key(o.$('.qivo-receipt-overlay')!, char)
    key(o.$('.qivo-receipt-overlay')!, 'Enter')
    expect([o.overlay.emitted('scan'), o.overlay.emitted('new-sale')]).toEqual([undefined, undefined])
  })

  /**
   * How an engine hands the focus back once the print dialog has gone. The print frame took it to
   * print; when the frame is removed the focus falls to the page's body.
   */
  type engine = 'waits for the dialog' | 'says afterprint' | 'says nothing'
  function printingEngine(frame: HTMLIFrameElement, kind: engine) {
    const view = frame.contentWindow!
    const print = vi.fn(() => {
      if (kind === 'waits for the dialog') return
      // The dialog closes later, and the frame has the focus again.
      setTimeout(() => {
        frame.focus()
        if (kind === 'says afterprint') view.dispatchEvent(new Event('afterprint'))
      }, 400)
    })
    Object.assign(view, { print, focus: () => frame.focus() })
    return print
  }

  it.each<[engine, '58mm' | null, string, string]>([
    ['waits for the dialog', null, 'Print Receipt', 'Print Receipt'],
    ['says afterprint', null, 'Print Receipt', 'Print Receipt'],
    // Nothing tells the dialog has closed: the keyboard comes back when the frame goes.
    ['says nothing', null, 'the frame', 'Print Receipt'],
    // The cashier went on before the frame went: where they are stays.
    ['says nothing', '58mm', '58mm', '58mm'],
  ])('an engine that %s: the keyboard is back on the receipt screen after printing (moved to %s)', async (kind, movedTo, whileFrame, afterFrame) => {
    const o = await openOverlay()
    vi.useFakeTimers()
    o.button('Print Receipt').focus()
    o.button('Print Receipt').click()
    const frame = document.querySelector('iframe')!
    const print = printingEngine(frame, kind)
    const focused = () => (document.activeElement === frame ? 'the frame' : (document.activeElement as HTMLElement).textContent!.trim())
    await vi.advanceTimersByTimeAsync(PRINT_DELAY_MS + 500)
    expect(print).toHaveBeenCalledTimes(1)
    if (movedTo) o.button(movedTo).focus()
    expect(focused()).toBe(whileFrame)
    await vi.advanceTimersByTimeAsync(FRAME_LIFETIME_MS)
    expect(frame.isConnected).toBe(false)
    expect(focused()).toBe(afterFrame)
    // And the screen answers its keys again.
    document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))
    expect(o.overlay.emitted('new-sale')).toHaveLength(1)
  })

  it('printing from the keyboard-less overlay gives the keyboard to the overlay itself, and nothing once the receipt is closed', async () => {
    const o = await openOverlay()
    vi.useFakeTimers()
    ;(document.activeElement as HTMLElement).blur()
    o.button('Print Receipt').click()
    const frame = document.querySelector('iframe')!
    printingEngine(frame, 'waits for the dialog')
    await vi.advanceTimersByTimeAsync(PRINT_DELAY_MS)
    expect(document.activeElement).toBe(o.$('.qivo-receipt-overlay'))

    o.state.successShown.value = false
    await nextTick()
    expect(o.$('.qivo-receipt-overlay')).toBeNull()
    await vi.advanceTimersByTimeAsync(FRAME_LIFETIME_MS)
    expect(document.activeElement).toBe(document.body)
  })
})

describe('sharing the receipt image', () => {
  interface device {
    share?: (data: ShareData) => Promise<void>
    canShare?: boolean
    clipboard?: 'works' | 'fails' | 'missing'
  }
  const added: string[] = []

  /** Gives the page's navigator the facilities of one kind of device. */
  function deviceWith({ share, canShare = true, clipboard = 'works' }: device) {
    const define = (key: string, value: unknown) => {
      Object.defineProperty(navigator, key, { value, configurable: true })
      added.push(key)
    }
    const shared = vi.fn(share ?? (async () => undefined))
    if (share) {
      define('share', shared)
      define('canShare', vi.fn(() => canShare))
    }
    const write = vi.fn(async () => {
      if (clipboard === 'fails') throw new DOMException('Document is not focused.', 'NotAllowedError')
    })
    if (clipboard !== 'missing') {
      define('clipboard', { write })
      vi.stubGlobal('ClipboardItem', class { constructor(readonly items: Record<string, Blob>) {} })
    }
    const downloads: { name: string; href: string; attached: boolean }[] = []
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      downloads.push({ name: this.download, href: this.href, attached: this.isConnected })
    })
    Object.assign(URL, { createObjectURL: vi.fn(() => 'blob:receipt-png'), revokeObjectURL: vi.fn() })
    const opened = vi.spyOn(window, 'open').mockReturnValue(null)
    return { shared, write, downloads, opened }
  }

  afterEach(() => {
    for (const key of added.splice(0)) delete (navigator as unknown as Record<string, unknown>)[key]
  })

  async function shareFrom(fields: Partial<invoice> = {}) {
    const opened = await openOverlay(sale(fields))
    opened.button('Share on WhatsApp').click()
    await vi.waitFor(() => expect(shareSettled).toHaveBeenCalled())
    await nextTick()
    expect(opened.button('Share on WhatsApp').disabled).toBe(false)
    return opened
  }

  const abort = () => Promise.reject(new DOMException('Share canceled', 'AbortError'))
  const refuse = () => Promise.reject(new DOMException('Permission denied', 'NotAllowedError'))
  const FALLBACK_TOAST = ['Invoice image copied & downloaded! Paste (Ctrl+V) directly into WhatsApp.', { timeout: 6000 }]

  it('hands the file to the share sheet when the device can share it', async () => {
    const device = deviceWith({ share: async () => undefined })
    await shareFrom()
    const data = device.shared.mock.calls[0][0]
    expect(data.files!.map((f) => [f.name, f.type])).toEqual([['QIVO-Invoice-INV00000042.png', 'image/png']])
    expect([data.title, data.text]).toEqual(['Marlune Mart (Clifton) Invoice - INV-00000042', 'Invoice from Marlune Mart (Clifton) (INV-00000042)'])
    expect(toast.info).toHaveBeenCalledWith('Generating invoice image for WhatsApp...')
    expect(toast.success.mock.calls).toEqual([['Invoice image shared to WhatsApp!']])
    expect([device.write.mock.calls.length, device.downloads.length, device.opened.mock.calls.length]).toEqual([0, 0, 0])
  })

  it('a dismissed share sheet says nothing and neither copies nor downloads', async () => {
    const device = deviceWith({ share: abort })
    await shareFrom()
    expect(device.shared).toHaveBeenCalledTimes(1)
    expect([device.write.mock.calls.length, device.downloads.length, device.opened.mock.calls.length]).toEqual([0, 0, 0])
    expect([toast.success.mock.calls.length, toast.error.mock.calls.length]).toEqual([0, 0])
  })

  it.each<[string, device, number]>([
    ['no share sheet', {}, 1],
    ['a share sheet that cannot take files', { share: async () => undefined, canShare: false }, 1],
    ['a share sheet that fails', { share: refuse }, 1],
    ['a clipboard that refuses images', { clipboard: 'fails' }, 1],
    ['no clipboard', { clipboard: 'missing' }, 0],
  ])('%s: copies where it can, downloads the image and opens WhatsApp Web', async (_case, facilities, copies) => {
    const warned = vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    const device = deviceWith(facilities)
    await shareFrom({ invoiceNumber: 'INV-OFFLINE-123456' })
    expect(device.write).toHaveBeenCalledTimes(copies)
    if (copies) expect((device.write.mock.calls[0] as unknown as [{ items: unknown }[]])[0][0].items).toEqual({ 'image/png': PNG })
    expect(device.downloads).toEqual([{ name: 'QIVO-Invoice-INVOFFLINE123456.png', href: 'blob:receipt-png', attached: true }])
    expect(document.querySelector('a[download]')).toBeNull()
    expect(device.opened).toHaveBeenCalledWith('https://web.whatsapp.com/', '_blank', 'noopener,noreferrer')
    expect(toast.success.mock.calls).toEqual([FALLBACK_TOAST])
    const logs = warned.mock.calls.map((call) => call[0])
    if (facilities.share === refuse) expect(logs).toContain('Native share error, switching to clipboard/download fallback:')
    if (facilities.clipboard === 'fails') expect(logs).toContain('Clipboard write fallback error:')
  })

  // Inside the desktop shell the web client goes to the user's browser through the shell, which says whether one took it.
  it.each<[string, 'opens' | 'refuses', device['clipboard'], string, string]>([
    ['a browser took WhatsApp Web', 'opens', 'works', 'success', FALLBACK_TOAST[0] as string],
    [
      'no browser took it',
      'refuses',
      'works',
      'warning',
      'The invoice image was copied and downloaded, but WhatsApp could not be opened: no web browser took it. Open WhatsApp yourself and paste the image (Ctrl+V) into the chat.',
    ],
    [
      'no browser took it, and the clipboard refused the image',
      'refuses',
      'fails',
      'warning',
      'The invoice image was downloaded, but WhatsApp could not be opened: no web browser took it. Open WhatsApp yourself and attach the downloaded image to the chat.',
    ],
  ])('in the shell, %s: the cashier is told what happened', async (_case, shellAnswer, clipboard, kind, message) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    const device = deviceWith({ clipboard })
    const open = vi.fn((address: string) =>
      shellAnswer === 'opens' ? Promise.resolve(null) : Promise.reject(new Error(`no application opened the address: ${address}`)),
    )
    vi.stubGlobal('__QIVO_SHELL__', { invoke: vi.fn(), open })
    await shareFrom()
    expect(open.mock.calls).toEqual([['https://web.whatsapp.com/']])
    expect(device.opened).not.toHaveBeenCalled()
    expect(device.downloads).toHaveLength(1)
    const told = (['success', 'warning'] as const).flatMap((k) => toast[k].mock.calls.map((call) => [k, call[0], call[1]]))
    expect(told).toEqual([[kind, message, { timeout: 6000 }]])
  })

  it('an image the browser cannot encode is reported and nothing is handed on', async () => {
    vi.mocked(canvasPng).mockResolvedValue(null)
    const device = deviceWith({ share: async () => undefined })
    await shareFrom()
    expect(toast.error.mock.calls).toEqual([['Failed to generate invoice image.']])
    expect([device.shared.mock.calls.length, device.write.mock.calls.length, device.downloads.length]).toEqual([0, 0, 0])
  })

  it('a receipt that cannot be drawn is reported and logged', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined)
    vi.mocked(renderElementCanvas).mockRejectedValue(new Error('tainted'))
    const device = deviceWith({})
    await shareFrom()
    expect(toast.error.mock.calls).toEqual([['Failed to generate invoice image.']])
    expect(logged).toHaveBeenCalledWith('Error generating WhatsApp image:', expect.any(Error))
    expect(device.downloads).toEqual([])
  })

  it('makes one image at a time: the button waits, spinning, until the image is done', async () => {
    const device = deviceWith({})
    let draw!: (canvas: HTMLCanvasElement) => void
    vi.mocked(renderElementCanvas).mockReturnValue(new Promise((resolve) => (draw = resolve)))
    const { button, $ } = await openOverlay()
    button('Share on WhatsApp').click()
    await nextTick()
    const busy = button('Generating Image...')
    expect(busy.disabled).toBe(true)
    expect(busy.querySelector('.spinner-border')).not.toBeNull()
    busy.click()
    expect(renderElementCanvas).toHaveBeenCalledTimes(1)
    expect(vi.mocked(renderElementCanvas).mock.calls[0][0]).toBe($('#invoiceArea'))
    draw(document.createElement('canvas'))
    await vi.waitFor(() => expect(button('Share on WhatsApp')?.disabled).toBe(false))
    expect(device.downloads).toHaveLength(1)
  })

  it('stops without a sale, and says so without a receipt', async () => {
    const setBusy = vi.fn()
    await shareReceiptImage({ invoice: null, element: document.body, storeName: 'S', toast, setBusy })
    expect(toast.error).not.toHaveBeenCalled()
    await shareReceiptImage({ invoice: sale(), element: null, storeName: 'S', toast, setBusy })
    expect(toast.error.mock.calls).toEqual([['Invoice not found.']])
    expect(setBusy).not.toHaveBeenCalled()
    expect(renderElementCanvas).not.toHaveBeenCalled()
  })
})
