// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest'
import { askConfirm, askPrompt, markPageLeaving, resetPageLeaving, showAlert } from './nativeDialogs'

describe('native dialogs', () => {
  afterEach(() => {
    resetPageLeaving()
    vi.restoreAllMocks()
  })

  function spies() {
    return {
      alert: vi.spyOn(window, 'alert').mockImplementation(() => undefined),
      confirm: vi.spyOn(window, 'confirm').mockReturnValue(true),
      prompt: vi.spyOn(window, 'prompt').mockReturnValue('typed'),
    }
  }

  it('reach the browser while the page stays', () => {
    const browser = spies()
    showAlert('Saved.')
    expect(askConfirm('Delete?')).toBe(true)
    expect(askPrompt('Note?', 'none')).toBe('typed')
    expect(browser.alert).toHaveBeenCalledWith('Saved.')
    expect(browser.prompt).toHaveBeenCalledWith('Note?', 'none')
  })

  it.each([
    ['the page is left on purpose', () => markPageLeaving()],
    ['the page is unloaded', () => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }))],
  ])('stay silent once %s: a confirm says no, a prompt is cancelled', (_when, leave) => {
    const browser = spies()
    leave()
    showAlert('Failed to delegate task.')
    expect(askConfirm('Delete?')).toBe(false)
    expect(askPrompt('Note?')).toBeNull()
    expect([browser.alert, browser.confirm, browser.prompt].map((spy) => spy.mock.calls.length)).toEqual([0, 0, 0])
  })

  it('keep speaking when the page is only put in the back-forward cache', () => {
    const browser = spies()
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }))
    expect(askConfirm('Delete?')).toBe(true)
    expect(browser.confirm).toHaveBeenCalledOnce()
  })
})
