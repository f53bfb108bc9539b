import { afterEach, describe, expect, it, vi } from 'vitest'
import { createApp, defineComponent, h } from 'vue'
import Vue3Toastify, { toast } from 'vue3-toastify'
import { TOAST_OPTIONS, UNEXPLAINED_FAILURE, useToast } from './toast'

const app = createApp(defineComponent({ render: () => h('div') }))
app.use(Vue3Toastify, TOAST_OPTIONS)
app.mount(document.body.appendChild(document.createElement('div')))

const shown = () => [...document.querySelectorAll<HTMLElement>('.Toastify__toast')]

const until = (check: () => boolean) => vi.waitUntil(check, { interval: 10 })

afterEach(async () => {
  toast.clearAll(undefined, false)
  await until(() => shown().length === 0)
})

describe('toast service', () => {
  it.each([
    ['success', 'Saved.'],
    ['error', 'Could not save.'],
    ['info', 'Syncing.'],
    ['warning', 'Stock is low.'],
  ] as const)('shows a %s toast with its icon, a close button and a progress bar', async (kind, text) => {
    useToast()[kind](text)
    await until(() => shown().length === 1)
    const element = shown()[0]!
    expect(element.textContent).toContain(text)
    expect(element.className).toContain(`Toastify__toast--${kind}`)
    expect(element.closest('.Toastify__toast-container')!.className).toContain('Toastify__toast-container--top-right')
    expect(element.querySelector('.Toastify__toast-icon')).not.toBeNull()
    expect(element.querySelector('button.Toastify__close-button')).not.toBeNull()
    expect(element.querySelector('.Toastify__progress-bar')).not.toBeNull()
  })

  it('shows one toast at a time: the newest replaces the one before, also when both come in one moment', async () => {
    useToast().success('Scanned: Added Tea to cart')
    await until(() => shown().length === 1)
    useToast().error('Out of stock.')
    await until(() => shown().length === 1 && shown()[0]!.textContent!.includes('Out of stock.'))
    useToast().info('Generating invoice image...')
    useToast().success('Sale completed successfully!')
    await until(() => shown().some((t) => t.textContent!.includes('Sale completed')))
    await new Promise((resolve) => setTimeout(resolve, 50))
    expect(shown().map((t) => t.textContent)).toEqual([expect.stringContaining('Sale completed successfully!')])
  })

  it.each([
    ['success', '', null],
    ['info', '   ', null],
    ['error', '', UNEXPLAINED_FAILURE],
    ['warning', ' ', UNEXPLAINED_FAILURE],
  ] as const)('never shows an empty box: a blank %s says %s', async (kind, text, said) => {
    useToast()[kind](text)
    useToast().info('marker')
    await until(() => shown().some((t) => t.textContent!.includes('marker')))
    useToast()[kind](text)
    if (said === null) {
      await new Promise((resolve) => setTimeout(resolve, 50))
      expect(shown().map((t) => t.textContent)).toEqual([expect.stringContaining('marker')])
    } else {
      await until(() => shown().length === 1 && shown()[0]!.textContent!.includes(said))
    }
  })

  it('shows a server\'s message of any length by its start, without the direction controls it carries', async () => {
    useToast().error(`\u202E${'W'.repeat(65_000)}`)
    await until(() => shown().length === 1)
    const text = shown()[0]!.querySelector('.Toastify__toast-body')!.textContent!.trim()
    expect(text).toBe(`${'W'.repeat(600)}…`)
  })

  it('stays when the address changes', async () => {
    useToast().success('Sale completed successfully!')
    await until(() => shown().length === 1)
    history.pushState({}, '', '/POS?tab=sales')
    window.dispatchEvent(new PopStateEvent('popstate'))
    await new Promise((resolve) => setTimeout(resolve, 50))
    // a dismissed toast leaves through its exit animation
    expect(shown().map((element) => [element.textContent, /exit/.test(element.className)])).toEqual([['Sale completed successfully!', false]])
  })

  it.each([
    ['the service time-out', undefined, '3000ms'],
    ['its own time-out', 6000, '6000ms'],
  ])('runs for %s', async (_case, timeout, duration) => {
    useToast().success('Copied', timeout === undefined ? undefined : { timeout })
    await until(() => shown().length === 1)
    const bar = shown()[0]!.querySelector<HTMLElement>('.Toastify__progress-bar')!
    expect(bar.style.animationDuration).toBe(duration)
  })
})
