import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import SupportView from './SupportView.vue'
import { openMail } from './help/helpMail'

vi.mock('./help/helpMail', async (original) => ({ ...(await original<typeof import('./help/helpMail')>()), openMail: vi.fn() }))

let wrapper: VueWrapper
function page(): VueWrapper {
  wrapper = mount(SupportView, { attachTo: document.body, global: { stubs: { RouterLink: { template: '<a><slot /></a>' } } } })
  return wrapper
}
afterEach(() => {
  wrapper?.unmount()
  vi.useRealTimers()
})

const openIds = (w: VueWrapper) => w.findAll('.help-question.open').map((li) => Number(li.attributes('data-question')))
const shownIds = (w: VueWrapper) => w.findAll('.help-question').map((li) => Number(li.attributes('data-question')))
const toggleAllText = (w: VueWrapper) => w.get('[data-testid="help-toggle-all"]').text()
const search = (w: VueWrapper, text: string) => w.get('input[type="search"]').setValue(text)
const tab = (w: VueWrapper, id: string) => w.get(`[data-topic="${id}"]`).trigger('click')

describe('SupportView', () => {
  it('opens on the dashboard topic with its first question open, and a topic tab opens only its first question', async () => {
    const w = page()
    expect(shownIds(w)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10])
    expect(openIds(w)).toEqual([1])
    await w.findAll('.help-question-head')[3].trigger('click')
    expect(openIds(w)).toEqual([1, 4])
    await tab(w, 'pos')
    expect(shownIds(w)[0]).toBe(11)
    expect(openIds(w)).toEqual([11])
  })

  it('searches every topic, numbers the results from Q1 with their topic badge, and treats spaces as no search', async () => {
    const w = page()
    await search(w, '  KHATA ')
    const ids = shownIds(w)
    expect(ids).toEqual([...ids].sort((a, b) => a - b))
    expect(new Set(ids.map((id) => Math.ceil(id / 10))).size).toBeGreaterThan(2)
    expect(w.findAll('.help-q')[0].text()).toBe('Q1')
    expect(w.findAll('.help-topic-badge').length).toBe(ids.length)
    expect(w.get('[data-testid="help-count"]').text()).toContain('for “KHATA”')
    // a tab changes the heading but not the result list
    await tab(w, 'settings')
    expect(shownIds(w)).toEqual(ids)
    expect(w.get('.help-list-title').text()).toBe('Settings')

    await search(w, '   ')
    expect(shownIds(w)).toEqual([81, 82, 83, 84, 85, 86, 87, 88, 89, 90])
    expect(w.findAll('.help-topic-badge')).toHaveLength(0)
  })

  it('Expand All opens exactly the shown results and stays Collapse All across topic changes', async () => {
    const w = page()
    await search(w, 'thermal')
    const results = shownIds(w)
    await w.get('[data-testid="help-toggle-all"]').trigger('click')
    expect(openIds(w)).toEqual(results)
    expect(toggleAllText(w)).toBe('Collapse All')

    await search(w, '')
    await tab(w, 'reports')
    expect(toggleAllText(w)).toBe('Collapse All')
    expect(openIds(w)).toEqual([71])

    await w.get('[data-testid="help-toggle-all"]').trigger('click')
    expect(openIds(w)).toEqual([])
    expect(toggleAllText(w)).toBe('Expand All')
  })

  it('shows the empty box for no match, and Reset Filters brings back the dashboard topic', async () => {
    const w = page()
    await tab(w, 'expenses')
    await search(w, 'xyzzy')
    const empty = w.get('[data-testid="help-empty"]')
    expect(empty.text()).toContain('No questions found')
    expect(empty.text()).toContain('No matching FAQs found for "xyzzy". Try searching another term or switch tabs.')
    await empty.get('button').trigger('click')
    expect((w.get('input[type="search"]').element as HTMLInputElement).value).toBe('')
    expect(w.get('.help-list-title').text()).toBe('Main Dashboard')
    expect(shownIds(w)).toHaveLength(10)
  })

  it('renders answers with bold and line breaks only', async () => {
    const w = page()
    const answer = w.get('.help-answer-text')
    expect(answer.find('strong').exists()).toBe(true)
    expect(answer.element.querySelectorAll('*:not(strong):not(br)')).toHaveLength(0)
  })

  it('hands the contact request to the mail application, says it opened, then closes and empties the form', async () => {
    vi.useFakeTimers()
    vi.mocked(openMail).mockResolvedValue('opened')
    const w = page()
    await w.findAll('button').find((b) => b.text().includes('Contact Support'))!.trigger('click')
    const dialog = () => document.getElementById('support-contact-dialog')
    const field = (id: string) => document.getElementById(id) as HTMLInputElement
    field('support-store').value = 'Main Market'
    field('support-store').dispatchEvent(new Event('input'))
    field('support-phone').value = 'Ali 0300'
    field('support-phone').dispatchEvent(new Event('input'))
    field('support-message').value = 'Printer & drawer'
    field('support-message').dispatchEvent(new Event('input'))
    document.getElementById('support-contact-form')!.dispatchEvent(new Event('submit'))
    await flushPromises()
    expect(vi.mocked(openMail)).toHaveBeenCalledTimes(1)
    expect(vi.mocked(openMail).mock.calls[0][0]).toMatch(/^mailto:\?subject=.*Printer%20%26%20drawer/)
    expect(dialog()!.textContent).toContain('Message ready to send')
    expect(dialog()!.textContent).toContain('Your e-mail application has opened with this message.')
    vi.advanceTimersByTime(2500)
    await flushPromises()
    expect(dialog()).toBeNull()
    await w.findAll('button').find((b) => b.text().includes('Request Support Callback'))!.trigger('click')
    expect(field('support-store').value).toBe('')
    expect((document.getElementById('support-category') as HTMLSelectElement).value).toBe('POS & Printing')
  })

  it.each([
    ['opened', 'Your e-mail application has opened with this message. Fill in the recipient there, then press Send.', true],
    ['asked', 'Your browser was asked to open this message in your e-mail application. Fill in the recipient there, then press Send.', true],
    ['not_opened', 'No e-mail application could be opened. Your message is still here: copy it into an e-mail, or set up an e-mail application and send it again.', false],
    ['too_long', 'This message is too long to hand to an e-mail application. Shorten it, then send it again.', false],
  ] as const)('says what became of the issue report when it was %s, and keeps it unless it went out', async (outcome, said, wentOut) => {
    vi.useFakeTimers()
    let handOver: (value: typeof outcome) => void = () => undefined
    vi.mocked(openMail).mockReturnValue(new Promise((resolve) => (handOver = resolve)))
    const w = page()
    await w.findAll('button').find((b) => b.text().includes('Report an Issue'))!.trigger('click')
    const dialog = () => document.getElementById('support-issue-dialog')
    const send = () => [...dialog()!.querySelectorAll<HTMLButtonElement>('button')].find((b) => b.textContent === 'Send Report')
    const text = document.getElementById('issue-description') as HTMLTextAreaElement
    text.value = 'Receipt cut off'
    text.dispatchEvent(new Event('input'))
    document.getElementById('support-issue-form')!.dispatchEvent(new Event('submit'))
    await flushPromises()
    // Nothing is said before the answer, and the report is not sent twice meanwhile.
    expect(send()!.disabled).toBe(true)
    expect(dialog()!.textContent).not.toMatch(/has opened|was asked|could be opened|too long/)
    document.getElementById('support-issue-form')!.dispatchEvent(new Event('submit'))
    handOver(outcome)
    await flushPromises()
    expect(vi.mocked(openMail)).toHaveBeenCalledTimes(1)
    expect(dialog()!.textContent).toContain(said)
    expect(dialog()!.textContent!.includes('Message ready to send')).toBe(wentOut)
    vi.advanceTimersByTime(2500)
    await flushPromises()
    expect(dialog() === null).toBe(wentOut)
    if (!wentOut) {
      expect((document.getElementById('issue-description') as HTMLTextAreaElement).value).toBe('Receipt cut off')
      expect(send()!.disabled).toBe(false)
    }
  })

  it('shows no support number or address while none is set up, and says the request is left for the user to address', async () => {
    const w = page()
    const card = w.get('.help-live')
    expect(card.find('a').exists()).toBe(false)
    expect(card.text()).not.toMatch(/\+92|@|WhatsApp|Mon-Sat/)
    expect(card.get('[data-testid="no-support-contact"]').text()).toContain('No support line is set up for this installation.')
    await w.findAll('button').find((b) => b.text().includes('Request Support Callback'))!.trigger('click')
    expect(document.querySelector('#support-contact-dialog [data-testid="mail-note"]')!.textContent).toContain('No support address is set up here: you fill in the recipient.')
  })

  it('shows the support lines and address once they are set up', async () => {
    vi.resetModules()
    vi.doMock('./help/supportContact', async (original) => ({
      ...(await original<typeof import('./help/supportContact')>()),
      SUPPORT_CONTACT: { phones: ['021 111 2222'], whatsapp: '0300 3334444', email: 'help@shop.test' },
    }))
    try {
      const { default: ConfiguredView } = await import('./SupportView.vue')
      wrapper = mount(ConfiguredView, { attachTo: document.body, global: { stubs: { RouterLink: { template: '<a><slot /></a>' } } } })
      const card = wrapper.get('.help-live')
      expect(card.findAll('a').map((a) => a.attributes('href'))).toEqual(['tel:0211112222', 'mailto:help@shop.test'])
      expect(card.text()).toContain('0300 3334444')
      expect(card.find('[data-testid="no-support-contact"]').exists()).toBe(false)
    } finally {
      vi.doUnmock('./help/supportContact')
      vi.resetModules()
    }
  })

  it('keeps what was typed in the issue report when it is cancelled', async () => {
    const w = page()
    const open = () => w.findAll('button').find((b) => b.text().includes('Report an Issue'))!.trigger('click')
    await open()
    const text = document.getElementById('issue-description') as HTMLTextAreaElement
    text.value = 'Receipt cut off'
    text.dispatchEvent(new Event('input'))
    ;[...document.querySelectorAll<HTMLButtonElement>('#support-issue-dialog button')].find((b) => b.textContent === 'Cancel')!.click()
    await flushPromises()
    expect(document.getElementById('support-issue-dialog')).toBeNull()
    await open()
    expect((document.getElementById('issue-description') as HTMLTextAreaElement).value).toBe('Receipt cut off')
  })
})

beforeEach(() => vi.mocked(openMail).mockClear())
