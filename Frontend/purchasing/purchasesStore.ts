import { defineStore } from 'pinia'
import { createRecordList } from '@/retail/recordList'
import { registerDataStoreReset } from '@/session/storeRegistry'
import type { hub_purchase_body, purchase, purchase_page_body } from './records'
import * as service from './purchaseService'

/** The business's purchases, for the purchase page. Screens reload it after every change they make. */
export const usePurchasesStore = defineStore('purchases', () => {
  const list = createRecordList<purchase, purchase_page_body | hub_purchase_body | Record<string, unknown>>(
    { list: service.getPurchases, create: service.createPurchase, update: service.updatePurchase, remove: service.deletePurchase },
    { plural: 'purchases', singular: 'purchase' },
  )
  return {
    purchases: list.records,
    /** Refills the list; a failure is logged, the list stays as it was, and the result says why (the screen shows it). */
    fetchPurchases: list.load,
    addPurchase: list.add,
    updatePurchase: list.update,
    deletePurchase: list.remove,
    reset: list.reset,
  }
})

registerDataStoreReset('purchases', () => usePurchasesStore().reset())
