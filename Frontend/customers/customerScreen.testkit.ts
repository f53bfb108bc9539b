import { vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import type { Component } from 'vue'
import type { ApiServer } from '@/e2e/support/apiServer'
import { seedCustomers } from '@/e2e/support/customerPages'

/** Test set-up of the customer screens: a store container, a router and the fake server's customers. */

export interface mounted_screen {
  wrapper: VueWrapper
  router: Router
}

export async function mountScreen(component: Component, path: string, props: Record<string, unknown> = {}): Promise<mounted_screen> {
  const pinia = createPinia()
  setActivePinia(pinia)
  const blank = { render: () => null }
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/customer', alias: '/customers', component: blank },
      { path: '/profilecustomer', component: blank },
      { path: '/:rest(.*)*', component: blank },
    ],
  })
  await router.push(path)
  await router.isReady()
  const wrapper = mount(component, { props, global: { plugins: [pinia, router] }, attachTo: document.body })
  await flushPromises()
  return { wrapper, router }
}

/** Marlune Mart's customers on the fake server: 7 owes 1,750.50 and has paid 500 once (payment 41); 9 is clear. */
export function seedShop(api: ApiServer): void {
  seedCustomers(api.server)
}

export const byId = <T extends HTMLElement = HTMLElement>(id: string) => document.getElementById(id) as T | null
export const squeeze = (text: string | null | undefined) => (text ?? '').replace(/\s+/g, ' ').trim()

export async function typeInto(id: string, value: string): Promise<void> {
  const field = byId<HTMLInputElement>(id)
  if (!field) throw new Error(`no field #${id}`)
  field.value = value
  field.dispatchEvent(new Event('input'))
  field.dispatchEvent(new Event('change'))
  await flushPromises()
}

export function buttonNamed(name: string, within: ParentNode = document): HTMLButtonElement {
  const button = [...within.querySelectorAll<HTMLButtonElement>('button')].find(
    (b) => squeeze(b.textContent) === name || b.getAttribute('aria-label') === name,
  )
  if (!button) throw new Error(`no button "${name}"`)
  return button
}

/** Waits for what the fake server's replies bring about; generous, as the whole suite loads the machine. */
export function eventually<T>(check: () => T): Promise<T> {
  return vi.waitFor(check, { timeout: 15_000, interval: 20 })
}
