import type { demo_state, DemoMode } from './records'
import { buildFreshDocument, DEMO_STATE_VERSION } from './freshDocument'
import { decodeDocument, DocumentCodec } from './documentCodec'
import { rollForward } from './rollForward'
import { copyData, deepFreeze } from './plainData'
import { seedBrands, seedCategories, seedSubcategories } from './seed/catalogue'
import { DemoRequestError } from './requestError'

/**
 * The owner of the sandbox's state document: one per demo mode, kept in
 * local storage under "QIVO_Store_Biz_demo_" + mode. Before every use the
 * stored document is checked, rebuilt when it does not fit, and rolled
 * forward to the present; after every change the whole document is written
 * back.
 *
 * The parsed document stays in memory between requests. It is used again
 * only while the stored text is exactly the text this backend last read or
 * wrote, so a write from another window (or the demo banner's reset removing
 * the key) is seen on the next request, and the last write still wins.
 *
 * Records of the history lists (sales, expenses, payments) are frozen once
 * loaded: they never change in place, which lets the storage codec reuse
 * their encoded text. A handler that changes one replaces it with a copy.
 */

export const STORAGE_KEY_PREFIX = 'QIVO_Store_Biz_'

export function storageKeyFor(mode: DemoMode): string {
  return `${STORAGE_KEY_PREFIX}demo_${mode}`
}

export const STORAGE_FULL_MESSAGE =
  "The demo data could not be saved because the browser's storage is full. Free some space or reset the demo data."

const HISTORY_LISTS = ['sales', 'expenses', 'customer_payments', 'supplier_payments'] as const

/** Everything the sandbox takes from its surroundings, so tests can pass a fixed clock and their own storage. */
export interface SandboxEnvironment {
  storage: () => Storage | null | undefined
  clock: () => number
  warn: (message: string, error?: unknown) => void
  error: (message: string, error?: unknown) => void
}

interface CachedDocument {
  key: string
  /** the stored text this document was read from or last written as */
  raw: string
  doc: demo_state
  codec: DocumentCodec
  /** the local hour (y-m-d-h) the document was last rolled forward at */
  rolledFor: string | null
}

/** What a stored document must meet to be used; anything else is rebuilt from the template. */
export function fitsInvariants(doc: unknown): doc is demo_state {
  if (!doc || typeof doc !== 'object' || Array.isArray(doc)) return false
  const d = doc as Partial<demo_state>
  return (
    d.is_7_month_dataset === true &&
    Array.isArray(d.sales) &&
    d.sales.length >= 500 &&
    d.catalog_version === DEMO_STATE_VERSION &&
    // A brand added or deleted in the demo must not throw the business away; an empty list is restored below.
    (d.brands === undefined || Array.isArray(d.brands)) &&
    Array.isArray(d.products) &&
    d.products.length >= 32
  )
}

function hourKey(now: Date): string {
  return `${now.getFullYear()}-${now.getMonth()}-${now.getDate()}-${now.getHours()}`
}

function freezeHistory(doc: demo_state): void {
  for (const list of HISTORY_LISTS) {
    const records = doc[list]
    if (Array.isArray(records)) for (const record of records) deepFreeze(record)
  }
}

/** Lists a handler walks are present, so no handler trips over an older document. */
function withLists(doc: demo_state): void {
  const lists = [
    'products', 'product_families', 'barcode_aliases', 'branch_inventories', 'customers', 'suppliers',
    ...HISTORY_LISTS, 'branches', 'transfers', 'notifications',
  ] as const
  for (const list of lists) if (!Array.isArray(doc[list])) (doc as unknown as Record<string, unknown[]>)[list] = []
}

export class DemoBackend {
  mode: DemoMode = 'single'
  storageKey = storageKeyFor('single')
  private cache: CachedDocument | null = null

  constructor(private readonly env: SandboxEnvironment) {}

  now(): Date {
    return new Date(this.env.clock())
  }

  /** Chooses the sandbox of the demo flag ("multi", else single) and makes sure its document is ready. */
  setMode(flag: string | null | undefined): void {
    this.mode = flag === 'multi' ? 'multi' : 'single'
    this.storageKey = storageKeyFor(this.mode)
    this.ensureInitialized()
  }

  getStorageKey(): string {
    return this.storageKey
  }

  /** Forgets the document kept in memory (another window wrote it). */
  dropCache(key?: string | null): void {
    if (!key || this.cache?.key === key) this.cache = null
  }

  /** The local storage the documents live in; a clear failure when the browser refuses it. */
  storageArea(): Storage {
    let storage: Storage | null | undefined
    try {
      storage = this.env.storage()
    } catch {
      storage = null
    }
    if (!storage) throw new DemoRequestError(500, 'The demo cannot run because the browser refuses local storage.')
    return storage
  }

  ensureInitialized(): void {
    const storage = this.storageArea()
    const key = this.storageKey
    const raw = storage.getItem(key)
    if (!raw) {
      this.resetToDefaults()
      return
    }
    try {
      let entry = this.cache
      if (!entry || entry.key !== key || entry.raw !== raw) {
        this.cache = null
        const doc = decodeDocument(raw)
        if (!fitsInvariants(doc)) {
          this.resetToDefaults()
          return
        }
        withLists(doc)
        freezeHistory(doc)
        entry = this.cache = { key, raw, doc, codec: new DocumentCodec(), rolledFor: null }
      } else if (!fitsInvariants(entry.doc)) {
        this.resetToDefaults()
        return
      }
      const doc = entry.doc
      const now = this.now()
      let needsSave = false
      // The roll depends only on the document and the present hour; within one hour it has nothing more to add.
      const hour = hourKey(now)
      if (entry.rolledFor !== hour) {
        needsSave = rollForward(doc, this.mode, now)
        entry.rolledFor = hour
      }
      const seeds = { categories: seedCategories, subcategories: seedSubcategories, brands: seedBrands }
      for (const [list, seed] of Object.entries(seeds) as [keyof typeof seeds, readonly object[]][]) {
        const current = doc[list] as unknown
        if (!Array.isArray(current) || current.length === 0) {
          ;(doc as unknown as Record<string, unknown>)[list] = copyData(seed)
          needsSave = true
        }
      }
      if (needsSave) {
        freezeHistory(doc)
        this.saveState(doc)
      }
    } catch (error) {
      if (error instanceof DemoRequestError) throw error
      this.env.warn('Error reading demo state, resetting to defaults:', error)
      this.resetToDefaults()
    }
  }

  /** The current document, checked and rolled forward. */
  getState(): demo_state {
    this.ensureInitialized()
    return (this.cache as CachedDocument).doc
  }

  /**
   * Writes the whole document. When storage is full the oldest sales are
   * pruned until it fits; when even that fails the request fails with a clear
   * message, and the document in memory is dropped so that the next request
   * sees what is really stored.
   */
  saveState(doc: demo_state): void {
    const storage = this.storageArea()
    const key = this.storageKey
    let entry = this.cache
    if (!entry || entry.key !== key || entry.doc !== doc) {
      entry = this.cache = { key, raw: '', doc, codec: new DocumentCodec(), rolledFor: this.cache?.rolledFor ?? null }
    }
    let text = entry.codec.encode(doc)
    try {
      storage.setItem(key, text)
    } catch (firstError) {
      this.env.warn('Storage quota exceeded, defensively pruning historical sales older than 4 months:', firstError)
      let lastError = firstError
      let stored = false
      while (!stored && doc.sales.length > 0) {
        doc.sales = doc.sales.slice(0, doc.sales.length > 1000 ? 1000 : Math.floor(doc.sales.length / 2))
        text = entry.codec.encode(doc)
        try {
          storage.setItem(key, text)
          stored = true
        } catch (error) {
          lastError = error
        }
      }
      if (!stored) {
        this.env.error('Failed to save demo state even after pruning:', lastError)
        this.cache = null
        throw new DemoRequestError(500, STORAGE_FULL_MESSAGE)
      }
    }
    entry.raw = text
  }

  /** A fresh document of the current mode at the present moment, saved. */
  resetToDefaults(): demo_state {
    const now = this.now()
    const doc = buildFreshDocument(this.mode, now)
    freezeHistory(doc)
    this.cache = { key: this.storageKey, raw: '', doc, codec: new DocumentCodec(), rolledFor: hourKey(now) }
    this.saveState(doc)
    return doc
  }
}

function browserStorage(): Storage | null {
  return globalThis.localStorage ?? null
}

/** A backend on the page's local storage and clock. */
export function createDemoBackend(overrides: Partial<SandboxEnvironment> = {}): DemoBackend {
  return new DemoBackend({
    storage: browserStorage,
    clock: Date.now,
    warn: (message, error) => console.warn(message, error),
    error: (message, error) => console.error(message, error),
    ...overrides,
  })
}
