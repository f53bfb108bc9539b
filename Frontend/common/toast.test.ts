import { afterEach, describe, expect, it, vi } from 'vitest'
import { createApp, defineComponent, h } from 'vue'
import Vue3Toastify, { toast } from 'vue3-toastify'
import { placeToasts, TOAST_OPTIONS, useToast } from './toast'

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
  ] as const)('shows a %s toast at the bottom right with its icon, a close button and a progress bar', async (kind, text) => {
    useToast()[kind](text)
    await until(() => shown().length === 1)
    const element = shown()[0]!
    expect(element.textContent).toContain(text)
    expect(element.className).toContain(`Toastify__toast--${kind}`)
    expect(element.closest('.Toastify__toast-container')!.className).toContain('Toastify__toast-container--bottom-right')
    expect(element.querySelector('.Toastify__toast-icon')).not.toBeNull()
    expect(element.querySelector('button.Toastify__close-button')).not.toBeNull()
    expect(element.querySelector('.Toastify__progress-bar')).not.toBeNull()
  })

  it('goes to the place a screen gives it while that screen asks, then back to the usual corner', async () => {
    placeToasts({ position: 'top-left', containerId: 'counter-toasts' })
    useToast().success('Sale completed successfully!')
    await until(() => shown().length === 1)
    const container = shown()[0]!.closest('.Toastify__toast-container')!
    expect(container.className).toContain('Toastify__toast-container--top-left')
    expect(container.id).toBe('counter-toasts')
    placeToasts(null)
    useToast().info('Syncing.')
    await until(() => shown().length === 2)
    expect(shown().find((t) => t.textContent!.includes('Syncing.'))!.closest('.Toastify__toast-container')!.className).toContain('--bottom-right')
  })

  it('stays when the address changes', async () => {
    useToast().success('Sale completed successfully!')
    await until(() => shown().length === 1)
    history.pushState({}, '', '/POS?tab=sales')
    window.dispatchEvent(new PopStateEvent('popstate'))
    useToast().info('Another one')
    await until(() => shown().length === 2)
    await new Promise((resolve) => setTimeout(resolve, 50))
    // a dismissed toast leaves through its exit animation
    expect(shown().map((element) => /exit/.test(element.className))).toEqual([false, false])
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
