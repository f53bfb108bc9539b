import { defineStore } from 'pinia'
import { registerDataStoreReset } from '@/session/storeRegistry'
import type { supplier, supplier_body } from './records'
import { createRecordList } from './recordListStore'
import * as service from './supplierService'

/** The business's suppliers, for the purchase page and the supplier hub. */
export const useSuppliersStore = defineStore('suppliers', () => {
  const list = createRecordList<supplier, supplier_body>(
    { list: service.getSuppliers, create: service.createSupplier, update: service.updateSupplier, remove: service.deleteSupplier },
    { plural: 'suppliers', singular: 'supplier' },
  )
  return {
    suppliers: list.records,
    fetchSuppliers: list.fetchAll,
    addSupplier: list.add,
    updateSupplier: list.update,
    deleteSupplier: list.remove,
    reset: list.reset,
  }
})

registerDataStoreReset('suppliers', () => useSuppliersStore().reset())
