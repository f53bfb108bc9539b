import { network, answer } from '@/session/fakeNetwork.testkit'
import type { InternalAxiosRequestConfig, AxiosResponse } from 'axios'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import type { Component } from 'vue'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'

/**
 * Test set-up of the dashboard and the reports: a signed-in user in local
 * storage, a store container, a router, and a "server" answering by path.
 * Import this module before anything that loads the shared client.
 */

export const OWNER_USER = { id: 1, name: 'Hina Qureshi', role: 'Business Owner', business_id: 7 }
export const MANAGER_USER = { id: 2, name: 'Bilal Ahmed', role: 'Branch Manager', business_id: 7, branch_id: 2 }

export const ONE_BRANCH = [{ id: 1, name: 'Main Store', is_primary: true, status: 'active' }]
export const THREE_BRANCHES = [
  { id: 1, name: 'Velmora Main Store', is_primary: true, status: 'active' },
  { id: 2, name: 'Tarsel Express', is_primary: false, status: 'active' },
  { id: 3, name: 'Quennet Outlet', is_primary: false, status: 'active' },
]

export type reply = { status?: number; data?: unknown; headers?: Record<string, string> } | Promise<{ status?: number; data?: unknown; headers?: Record<string, string> }>
export type route_handler = (config: InternalAxiosRequestConfig) => reply

/** The requests the "server" received, as method, path and parameters. */
export const received: { method: string; path: string; params: Record<string, unknown>; config: InternalAxiosRequestConfig }[] = []

/** Answers each request by the first handler whose "METHOD /path" prefix it matches; 404 otherwise. */
export function serve(routes: Record<string, route_handler>): void {
  received.length = 0
  network.mockImplementation(async (config): Promise<AxiosResponse> => {
    const method = (config.method ?? 'get').toUpperCase()
    const path = (config.url ?? '').split('?')[0]
    received.push({ method, path, params: { ...(config.params ?? {}) }, config })
    const key = Object.keys(routes).find((pattern) => {
      const [m, p] = pattern.split(' ')
      return m === method && (p.endsWith('*') ? path.startsWith(p.slice(0, -1)) : path === p)
    })
    if (!key) return answer(config, 404, { message: `no route for ${method} ${path}` })
    const { status = 200, data, headers } = await routes[key](config)
    return answer(config, status, data, headers)
  })
}

export const requestsTo = (method: string, path: string) => received.filter((r) => r.method === method && r.path === path)

/** A reply the test releases when it wants, to make replies overtake each other. */
export function held<T>(): { promise: Promise<T>; release(value: T): void } {
  let release!: (value: T) => void
  const promise = new Promise<T>((resolve) => (release = resolve))
  return { promise, release }
}

export interface mounted_screen {
  wrapper: VueWrapper
  router: Router
}

export async function mountScreen(
  component: Component,
  path: string,
  user: object | null = OWNER_USER,
  stored: Record<string, string> = {},
): Promise<mounted_screen> {
  localStorage.clear()
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value)
  if (user) {
    localStorage.setItem('qivo_token', 'tok_test')
    localStorage.setItem('qivo_user', JSON.stringify(user))
    localStorage.setItem('qivo_business_id', '7')
  }
  const pinia = createPinia()
  setActivePinia(pinia)
  const blank = { render: () => null }
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/', component: blank },
      { path: '/reports', component: blank },
      { path: '/:rest(.*)*', component: blank },
    ],
  })
  await router.push(path)
  await router.isReady()
  const wrapper = mount(component, { global: { plugins: [pinia, router] }, attachTo: document.body })
  await flushPromises()
  return { wrapper, router }
}
