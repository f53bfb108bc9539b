import { createApp, defineComponent, h } from 'vue'
import Vue3Toastify from 'vue3-toastify'
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@fortawesome/fontawesome-free/css/fontawesome.min.css'
import '@fortawesome/fontawesome-free/css/solid.min.css'
import '@fontsource/inter/latin-400.css'
import '@fontsource/inter/latin-500.css'
import '@fontsource/inter/latin-600.css'
import '@fontsource/inter/latin-700.css'
import '@fontsource/inter/latin-800.css'
import 'vue3-toastify/dist/index.css'
import '@/frame/styles/global.css'
import { TOAST_OPTIONS } from '@/common/toast'
import { provideCounterState, type CounterState } from '@/pos/counterState'
import type { invoice } from '@/retail/types'
import SuccessOverlay from '@/pos/receipt/SuccessOverlay.vue'

/**
 * Test-only page: the success overlay inside a stand-in counter screen, so
 * that browser tests can show any completed sale and print or share its
 * receipt. Built by the tests into e2e/.build, never into dist.
 */
export interface receipt_harness {
  show(sale: invoice): void
  newSaleRequests: number
}

const harness: receipt_harness = { show: () => undefined, newSaleRequests: 0 }

declare global {
  interface Window {
    __receipt?: receipt_harness
  }
}

const Counter = defineComponent({
  setup() {
    const state: CounterState = provideCounterState()
    harness.show = (sale) => {
      state.completedInvoice.value = sale
      state.successShown.value = true
    }
    const newSale = () => {
      harness.newSaleRequests++
      state.successShown.value = false
      state.completedInvoice.value = null
    }
    return () =>
      h('main', { class: 'p-4' }, [
        h('h1', { class: 'h4' }, 'New Sale'),
        h('p', { class: 'text-muted' }, 'The counter screen stands behind the overlay.'),
        h(SuccessOverlay, { storeName: 'Marlune Mart (Clifton)', onNewSale: newSale }),
      ])
  },
})

createApp(Counter).use(Vue3Toastify, TOAST_OPTIONS).mount('#app')
window.__receipt = harness
