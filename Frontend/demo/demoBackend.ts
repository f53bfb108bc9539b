import type { demo_state, DemoMode } from './records'
import { buildFreshDocument, DEMO_STATE_VERSION } from './freshDocument'
import { decodeDocument, DocumentCodec, freshNonce, nonceOf } from './documentCodec'
import { replayRequest, type journal_entry } from './requestJournal'
import { rollForward } from './rollForward'
import { copyData, deepFreeze } from './plainData'
import { seedBrands, seedCategories, seedSubcategories } from './seed/catalogue'
import { DemoRequestError } from './requestError'
import { BUSINESS_STORE_PREFIX } from '@/session/localKeys'
import { demoTenant } from '@/session/demoMode'

/**
 * The owner of the sandbox's state document: one per demo mode, kept in
 * local storage under "QIVO_Store_Biz_demo_" + mode. Before every use the
 * stored document is checked, rebuilt when it does not fit, and rolled
 * forward to the present.
 *
 * Storing. The whole document is written (compactly, with a fresh nonce) when
 * it is built, rolled or compacted. A request that changes it is appended to
 * a small journal under the key + "_journal", which names the nonce of the
 * document it applies to and is replayed over it on reading; the journal is
 * folded into the document once it has grown, after the reply. A journal
 * that names another document (left by the demo banner's reset, which
 * removes the document) is ignored.
 *
 * Memory. The parsed document stays in memory between requests. It is used
 * again only while the stored document has the nonce this backend last read
 * or wrote and the journal is the text it last read or wrote; a write from
 * another window is therefore seen on the next request, and the last write
 * wins.
 *
 * Records of the history lists (sales, expenses, payments) are frozen once
 * loaded: they never change in place, which lets the storage codec reuse
 * their encoded text and replies take copies of them made ahead of time.
 * A handler that changes one replaces it with a copy.
 */

export const STORAGE_KEY_PREFIX = BUSINESS_STORE_PREFIX

/** The demo's document goes by the demo's own name where a business's local data goes by its id. */
export function storageKeyFor(mode: DemoMode): string {
  return STORAGE_KEY_PREFIX + demoTenant(mode)
}

export function journalKeyFor(key: string): string {
  return `${key}_journal`
}

export const STORAGE_FULL_MESSAGE =
  "The demo data could not be saved because the browser's storage is full. Free some space or reset the demo data."

const HISTORY_LISTS = ['sales', 'expenses', 'customer_payments', 'supplier_payments'] as const

/** A journal this long is folded into the document after the reply; one this long before the reply. */
const COMPACT_AFTER_ENTRIES = 24
const COMPACT_NOW_ENTRIES = 96

/** Everything the sandbox takes from its surroundings, so tests can pass a fixed clock and their own storage. */
export interface SandboxEnvironment {
  storage: () => Storage | null | undefined
  clock: () => number
  warn: (message: string, error?: unknown) => void
  error: (message: string, error?: unknown) => void
  /** runs work after the current request has been answered, when the page is idle */
  later: (work: () => void) => void
}

interface CachedDocument {
  key: string
  doc: demo_state
  /** the nonce of the stored document; "" for a plain JSON document, which `raw` then holds */
  nonce: string
  raw: string
  /** the journal text last read or written ("" when there is none) */
  journal: string
  entries: journal_entry[]
  codec: DocumentCodec
  /** the local hour (y-m-d-h) the document was last rolled forward at */
  rolledFor: string | null
}

interface StoredJournal {
  n: string
  ops: journal_entry[]
}

/** What a stored document must meet to be used; anything else is rebuilt from the template. */
export function fitsInvariants(doc: unknown): doc is demo_state {
  if (!doc || typeof doc !== 'object' || Array.isArray(doc)) return false
  const d = doc as Partial<demo_state>
  return (
    d.is_7_month_dataset === true &&
    Array.isArray(d.sales) &&
    (d.sales.length >= 500 || d.storage_pruned === true) &&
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
    ...HISTORY_LISTS, 'purchases', 'branches', 'transfers', 'notifications',
  ] as const
  for (const list of lists) if (!Array.isArray(doc[list])) (doc as unknown as Record<string, unknown[]>)[list] = []
}

function journalEntries(text: string, nonce: string): journal_entry[] {
  if (!text || !nonce) return []
  try {
    const journal = JSON.parse(text) as Partial<StoredJournal> | null
    return journal && journal.n === nonce && Array.isArray(journal.ops) ? journal.ops : []
  } catch {
    return []
  }
}

export class DemoBackend {
  mode: DemoMode = 'single'
  storageKey = storageKeyFor('single')
  private cache: CachedDocument | null = null
  private compactionPending = false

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

  /** Forgets the document kept in memory (another window wrote it, or a change could not be stored). */
  dropCache(key?: string | null): void {
    if (!key || this.cache?.key === key || journalKeyFor(this.cache?.key ?? '') === key) this.cache = null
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

  /** The document in memory is still what is stored. */
  private holds(entry: CachedDocument | null, key: string, raw: string, journal: string): entry is CachedDocument {
    if (!entry || entry.key !== key) return false
    const sameDocument = entry.nonce ? nonceOf(raw) === entry.nonce : raw === entry.raw
    return sameDocument && entry.journal === journal
  }

  /** Reads the stored document and its journal; null when it breaks an invariant. */
  private load(key: string, raw: string, journal: string): CachedDocument | null {
    const nonce = nonceOf(raw)
    const reuse = this.cache && this.cache.key === key && this.cache.nonce === nonce && nonce !== '' ? this.cache : null
    const entries = journalEntries(journal, nonce)
    let doc: demo_state
    let from = 0
    if (reuse && entries.length >= reuse.entries.length && reuse.entries.every((e, i) => JSON.stringify(e) === JSON.stringify(entries[i]))) {
      // Another window added to the journal of the document we hold: apply only what it added.
      doc = reuse.doc
      from = reuse.entries.length
    } else {
      const decoded = decodeDocument(raw)
      if (!fitsInvariants(decoded)) return null
      doc = decoded
      withLists(doc)
      freezeHistory(doc)
    }
    for (const entry of entries.slice(from)) {
      try {
        replayRequest(doc, this.mode, entry)
      } catch (error) {
        this.env.warn('A journaled demo change could not be applied again and was skipped:', error)
      }
    }
    return {
      key,
      doc,
      nonce,
      raw: nonce ? '' : raw,
      journal,
      entries,
      codec: reuse?.codec ?? new DocumentCodec(),
      rolledFor: reuse?.rolledFor ?? null,
    }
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
      const journal = storage.getItem(journalKeyFor(key)) ?? ''
      let entry = this.cache
      if (!this.holds(entry, key, raw, journal)) {
        entry = this.load(key, raw, journal)
        this.cache = entry
        if (!entry) {
          this.resetToDefaults()
          return
        }
      }
      const doc = entry.doc
      if (!fitsInvariants(doc)) {
        this.resetToDefaults()
        return
      }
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
   * Writes the whole document (and empties the journal). When storage is full
   * the oldest sales are pruned until it fits; when even that fails the
   * request fails with a clear message, and the document in memory is dropped
   * so that the next request sees what is really stored.
   */
  saveState(doc: demo_state): void {
    const storage = this.storageArea()
    const key = this.storageKey
    let entry = this.cache
    if (!entry || entry.key !== key || entry.doc !== doc) {
      entry = this.cache = {
        key, doc, nonce: '', raw: '', journal: '', entries: [], codec: new DocumentCodec(), rolledFor: this.cache?.rolledFor ?? null,
      }
    }
    const nonce = freshNonce()
    let text = entry.codec.encode(doc, nonce)
    try {
      storage.setItem(key, text)
    } catch (firstError) {
      this.env.warn('Storage quota exceeded, defensively pruning historical sales older than 4 months:', firstError)
      // The journal stays until a document holding its changes is stored: if none can be, the changes already answered survive.
      let lastError = firstError
      let stored = false
      while (!stored && doc.sales.length > 0) {
        doc.sales = doc.sales.slice(0, doc.sales.length > 1000 ? 1000 : Math.floor(doc.sales.length / 2))
        doc.storage_pruned = true
        text = entry.codec.encode(doc, nonce)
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
    storage.removeItem(journalKeyFor(key))
    entry.nonce = nonce
    entry.raw = ''
    entry.journal = ''
    entry.entries = []
  }

  /**
   * Stores a request that changed the document held in memory: appended to
   * the journal, or, when the journal cannot be written, with the whole
   * document. Throws (after dropping the document from memory) when neither
   * can be stored.
   */
  recordChange(change: journal_entry): void {
    const entry = this.cache
    if (!entry || entry.key !== this.storageKey) throw new Error('No demo document is held to record a change on')
    if (!entry.nonce || entry.entries.length + 1 >= COMPACT_NOW_ENTRIES) {
      this.saveState(entry.doc)
      return
    }
    const entries = [...entry.entries, change]
    const text = JSON.stringify({ n: entry.nonce, ops: entries } satisfies StoredJournal)
    try {
      this.storageArea().setItem(journalKeyFor(entry.key), text)
    } catch {
      this.saveState(entry.doc)
      return
    }
    entry.entries = entries
    entry.journal = text
    if (entries.length >= COMPACT_AFTER_ENTRIES) this.compactLater()
  }

  /** Folds the journal into the document after the reply, unless another window wrote in between. */
  private compactLater(): void {
    if (this.compactionPending) return
    this.compactionPending = true
    this.env.later(() => {
      this.compactionPending = false
      const entry = this.cache
      if (!entry || entry.entries.length === 0) return
      try {
        const storage = this.storageArea()
        const raw = storage.getItem(entry.key) ?? ''
        if (this.holds(entry, entry.key, raw, storage.getItem(journalKeyFor(entry.key)) ?? '') && entry.key === this.storageKey) {
          this.saveState(entry.doc)
        }
      } catch (error) {
        // The journal still holds every change; the next compaction tries again.
        this.env.warn('The demo journal could not be folded into the document:', error)
      }
    })
  }

  /** A fresh document of the current mode at the present moment, saved. */
  resetToDefaults(): demo_state {
    const now = this.now()
    const doc = buildFreshDocument(this.mode, now)
    freezeHistory(doc)
    this.cache = {
      key: this.storageKey, doc, nonce: '', raw: '', journal: '', entries: [], codec: new DocumentCodec(), rolledFor: hourKey(now),
    }
    this.saveState(doc)
    return doc
  }
}

function browserStorage(): Storage | null {
  return globalThis.localStorage ?? null
}

/** How long a browser without idle callbacks waits before folding: past the frame that shows the reply. */
const FOLD_DELAY_MS = 500

/**
 * Runs work when the page is idle. Folding the journal writes the whole
 * document (tens of milliseconds); run straight after the reply it would hold
 * back the frame that shows the change. The journal keeps every change
 * meanwhile, so nothing answered depends on when this runs.
 */
function whenIdle(work: () => void): void {
  if (typeof globalThis.requestIdleCallback === 'function') globalThis.requestIdleCallback(() => work(), { timeout: 2000 })
  else setTimeout(work, FOLD_DELAY_MS)
}

/** A backend on the page's local storage and clock. */
export function createDemoBackend(overrides: Partial<SandboxEnvironment> = {}): DemoBackend {
  return new DemoBackend({
    storage: browserStorage,
    clock: Date.now,
    warn: (message, error) => console.warn(message, error),
    error: (message, error) => console.error(message, error),
    later: whenIdle,
    ...overrides,
  })
}
