import { createPinia, setActivePinia } from 'pinia'
import { openDB } from 'idb'
import * as localDb from '@/retail/localDb'
import { useRetailStore } from '@/retail/retailStore'
import { syncCoordinator } from '@/retail/syncCoordinator'

/**
 * Test-only page: the retail data layer without any screen, so that browser
 * tests can drive the store against the real IndexedDB and the fake server.
 * Built by the tests into e2e/.build, never into dist.
 */
const pinia = createPinia()
setActivePinia(pinia)

export interface retail_harness {
  store: ReturnType<typeof useRetailStore>
  localDb: typeof localDb
  openDB: typeof openDB
  syncCoordinator: typeof syncCoordinator
}
const harness: retail_harness = { store: useRetailStore(), localDb, openDB, syncCoordinator }

declare global {
  interface Window {
    __retail?: retail_harness
  }
}

window.__retail = harness
