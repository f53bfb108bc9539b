import { defineComponent, h, type Component } from 'vue'
import { mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import { provideCounterState, type CounterState } from './counterState'

/** Test set-up of the counter's panels: a store container, a router at /POS and the screen's state. */

export interface mounted_in_counter {
  wrapper: VueWrapper
  state: CounterState
  router: Router
}

export async function mountInCounter(component: Component, props: Record<string, unknown> = {}, path = '/POS?tab=sales'): Promise<mounted_in_counter> {
  const pinia = createPinia()
  setActivePinia(pinia)
  const blank = { render: () => null }
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/POS', component: blank },
      { path: '/:rest(.*)*', component: blank },
    ],
  })
  await router.push(path)
  await router.isReady()
  let state!: CounterState
  const Host = defineComponent({
    setup() {
      state = provideCounterState()
      return () => h(component, props)
    },
  })
  const wrapper = mount(Host, { global: { plugins: [pinia, router] }, attachTo: document.body })
  return { wrapper, state, router }
}

export { recordToasts } from '@/common/toastRecorder.testkit'
