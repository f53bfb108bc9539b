import { defineStore } from 'pinia'
import { createRecordList } from '@/retail/recordList'
import { registerDataStoreReset } from '@/session/storeRegistry'
import type { supplier, supplier_body } from './records'
import * as service from './supplierService'

/** The business's suppliers, for the purchase page and the supplier hub. */
export const useSuppliersStore = defineStore('suppliers', () => {
  const list = createRecordList<supplier, supplier_body>(
    { list: service.getSuppliers, create: service.createSupplier, update: service.updateSupplier, remove: service.deleteSupplier },
    { plural: 'suppliers', singular: 'supplier' },
  )
  return {
    suppliers: list.records,
    /** Refills the list; a failure is logged, the list stays as it was, and the result says why (the screen shows it). */
    fetchSuppliers: list.load,
    addSupplier: list.add,
    updateSupplier: list.update,
    deleteSupplier: list.remove,
    reset: list.reset,
  }
})

registerDataStoreReset('suppliers', () => useSuppliersStore().reset())
