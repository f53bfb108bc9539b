// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest'
import { printElement } from './print'

afterEach(() => vi.restoreAllMocks())

describe('printElement', () => {
  it('prints a copy alone in the print root, then removes the copy and the page rule', () => {
    const slip = document.createElement('div')
    slip.id = 'slip'
    slip.textContent = 'INV-1001'
    document.body.appendChild(slip)
    let seen = ''
    vi.spyOn(window, 'print').mockImplementation(() => {
      const root = document.getElementById('qivo-print-root')!
      seen = `${root.parentElement === document.body}|${root.textContent}|${document.documentElement.classList.contains('qivo-print-mode')}|${document.head.innerHTML.includes('size: 80mm')}`
      window.dispatchEvent(new Event('afterprint'))
    })
    printElement(slip, { pageRule: '@page { size: 80mm auto }' })
    expect(seen).toBe('true|INV-1001|true|true')
    expect(document.getElementById('qivo-print-root')).toBeNull()
    expect(document.documentElement.classList.contains('qivo-print-mode')).toBe(false)
    expect(document.head.innerHTML).not.toContain('size: 80mm')
    expect(document.getElementById('slip')).not.toBeNull()
    slip.remove()
  })
})
