import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import type { register_session } from '@/retail/registerRecords'
import { useRetailStore } from '@/retail/retailStore'
import { useAuthStore } from '@/session/auth'
import type { user } from '@/session/user'
import { mountInCounter, recordToasts } from '../counterHarness.testkit'
import RegisterControls from './RegisterControls.vue'

const SALESPERSON: user = { id: 703, name: 'Sana Iqbal', role: 'Salesperson', branch_id: 1 }
const MANAGER: user = { id: 702, name: 'Bilal Ahmed', role: 'Branch Manager', branch_id: 1 }
const OPEN: register_session = { id: 31, status: 'open', opening_float: 5000, closing_cash_expected: 12750.5 }

beforeEach(() => {
  recordToasts()
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

async function header(person: user, session: register_session | null, screenRegisterLoading = false) {
  const mounted = await mountInCounter(RegisterControls, { screenRegisterLoading })
  useAuthStore().user = person
  const retail = useRetailStore()
  retail.activeRegisterSession = session
  await nextTick()
  return { ...mounted, retail }
}

const text = () => document.body.textContent ?? ''
const byId = (id: string) => document.getElementById(id) as HTMLInputElement | null

describe('the header', () => {
  it.each([
    [null, false, 'Register Closed', 'btn-day-open'],
    [OPEN, false, 'Register Open (Session #31)', 'btn-day-close'],
    [null, true, 'Checking Drawer...', null],
    [OPEN, true, 'Checking Drawer...', 'btn-day-close'],
  ])('session %j, screen loading %s: %s with button %s', async (session, loading, badge, button) => {
    await header(SALESPERSON, session, loading)
    expect(document.querySelector('.register-badge')?.textContent?.trim()).toBe(badge)
    expect(byId('btn-day-open') !== null).toBe(button === 'btn-day-open')
    expect(byId('btn-day-close') !== null).toBe(button === 'btn-day-close')
  })
})

describe('the day close dialog', () => {
  it.each([
    [MANAGER, OPEN, ['Starting Float:Rs. 5,000.00', 'System Expected Cash:Rs. 12,750.50']],
    [MANAGER, { ...OPEN, closing_cash_expected: null }, ['Starting Float:Rs. 5,000.00']],
    [{ ...SALESPERSON, role: null, roles: [{ name: 'Business Owner' }] }, OPEN, ['Starting Float:Rs. 5,000.00', 'System Expected Cash:Rs. 12,750.50']],
    [SALESPERSON, OPEN, []],
  ])('%j sees %j', async (person, session, figures) => {
    await header(person, session)
    byId('btn-day-close')!.click()
    await nextTick()
    const rows = [...document.querySelectorAll('#day-close-dialog dl div')].map((row) => row.textContent?.replace(/\s+/g, ' ').trim())
    expect(rows).toEqual(figures)
    if (figures.length === 0) expect(text()).not.toMatch(/Starting Float|System Expected Cash/)
    expect(byId('input-day-close-reason')).toBeNull()
  })
})

describe('the day open dialog', () => {
  it('sends the float with the branch, disables the confirm button while it runs, and closes on success', async () => {
    const { retail } = await header(SALESPERSON, null)
    let finish!: () => void
    const open = vi.spyOn(retail, 'openRegisterSession').mockImplementation(
      () => new Promise((resolve) => (finish = () => resolve(OPEN))),
    )
    byId('btn-day-open')!.click()
    await nextTick()
    expect(byId('input-day-open-float')!.value).toBe('0')
    expect(document.activeElement?.id).toBe('input-day-open-float')
    const float = byId('input-day-open-float')!
    float.value = '2500'
    float.dispatchEvent(new Event('input'))
    byId('btn-confirm-day-open')!.click()
    await nextTick()
    expect(open).toHaveBeenCalledWith({ branch_id: 1, opening_float: 2500, notes: '' }, expect.any(String))
    expect((byId('btn-confirm-day-open') as unknown as HTMLButtonElement).disabled).toBe(true)
    finish()
    await vi.waitFor(() => expect(byId('day-open-dialog')).toBeNull())
  })
})
