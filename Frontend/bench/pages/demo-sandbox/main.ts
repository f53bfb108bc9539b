import { apiClient, setSandboxTransport } from '@/session/apiClient'
import { stats, type timing } from '../../support/timing'
import { DEMO_FLAG_KEY } from '@/session/demoMode'
import { demoBackend, demoSandboxTransport } from '@/demo/sandboxTransport'
import { generateDemoHistory } from '@/demo/history'
import { buildFreshDocument } from '@/demo/freshDocument'
import { storageKeyFor } from '@/demo/demoBackend'

/**
 * Bench-only page: the demo sandbox behind the real shared client, in the
 * browser it runs in. Times the seven-month generation, every kind of demo
 * request (with the document kept in memory and, for comparison, read afresh
 * each time as a document without the memory would be), and measures what
 * the two documents take of the origin's local storage.
 */

export interface demo_bench_options {
  warmup: number
  rounds: number
}

function timeRuns(runs: number, work: () => void): timing {
  const samples: number[] = []
  for (let i = 0; i < runs; i++) {
    const start = performance.now()
    work()
    samples.push(performance.now() - start)
  }
  return stats(samples)
}

type step = [label: string, weight: number, send: (round: number) => Promise<unknown>]

/**
 * Twenty requests of a shop's day: mostly the counter (sales, the catalogue,
 * customers), some back office, and once the whole sales history.
 */
const MIX: step[] = [
  ['POST /sales', 4, (round) => apiClient.post('/sales', {
    subtotal: 1080, discount: 0, tax: 108, total: 1188, payment_method: 'Cash', paid_amount: 1188,
    items: [{ product_id: 31, quantity: 1, unit_price: 540 }, { product_id: 1 + (round % 40), quantity: 1 }],
  })],
  ['GET /products', 3, () => apiClient.get('/products')],
  ['GET /customers', 2, () => apiClient.get('/customers')],
  ['GET /cash-register-sessions/current', 1, () => apiClient.get('/cash-register-sessions/current')],
  ['GET /categories', 1, () => apiClient.get('/categories')],
  ['GET /brands', 1, () => apiClient.get('/brands')],
  ['GET /financial-accounts', 1, () => apiClient.get('/financial-accounts')],
  ['POST /customers/1/payments', 1, () => apiClient.post('/customers/1/payments', { amount: 10, payment_method: 'Cash' })],
  ['GET /customers/1/ledger', 1, () => apiClient.get('/customers/1/ledger')],
  ['GET /khata', 1, () => apiClient.get('/khata')],
  ['GET /expenses?preset=this_month', 1, () => apiClient.get('/expenses', { params: { preset: 'this_month' } })],
  ['POST /expenses', 1, () => apiClient.post('/expenses', { amount: 50, method: 'Cash', category: 'Tea' })],
  ['GET /sales?preset=today', 1, () => apiClient.get('/sales', { params: { preset: 'today' } })],
  ['GET /sales (whole history)', 1, () => apiClient.get('/sales')],
]

const isWrite = (label: string) => label.startsWith('POST')

/** Lets the sandbox's after-reply work (folding the journal) run, as it would between a user's clicks. */
const idle = () => new Promise((resolve) => setTimeout(resolve, 0))
const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())))

/** Counts the whole-document writes (journal folds) and those that ran while a request was being timed. */
function watchWholeWrites() {
  const counts = { all: 0, insideRequests: 0 }
  let timing = false
  const save = demoBackend.saveState.bind(demoBackend)
  demoBackend.saveState = (doc) => {
    counts.all++
    if (timing) counts.insideRequests++
    save(doc)
  }
  return {
    counts,
    timed: async (work: () => Promise<unknown>) => {
      timing = true
      try {
        await work()
      } finally {
        timing = false
      }
    },
    stop: () => {
      demoBackend.saveState = save
    },
  }
}

async function requestTimings(rounds: number, warmup: number, afresh: boolean) {
  const perStep = new Map<string, number[]>(MIX.map(([label]) => [label, []]))
  const all: number[] = []
  const reads: number[] = []
  const writes: number[] = []
  // From a change's reply to the next frame, which is when a screen shows it: apart when a fold ran first.
  const toFrame: number[] = []
  const toFrameAfterFold: number[] = []
  const watch = watchWholeWrites()
  for (let round = 0; round < warmup + rounds; round++) {
    for (const [label, weight, send] of MIX) {
      for (let i = 0; i < weight; i++) {
        if (afresh) demoBackend.dropCache()
        const start = performance.now()
        await watch.timed(() => send(round * weight + i))
        const elapsed = performance.now() - start
        if (round >= warmup) {
          perStep.get(label)!.push(elapsed)
          all.push(elapsed)
          ;(isWrite(label) ? writes : reads).push(elapsed)
        }
        if (round >= warmup && isWrite(label) && !afresh) {
          const folds = watch.counts.all
          const replied = performance.now()
          const frameAt = await nextFrame()
          ;(watch.counts.all > folds ? toFrameAfterFold : toFrame).push(frameAt - replied)
        }
        await idle()
      }
    }
  }
  watch.stop()
  return {
    all: stats(all),
    reads: stats(reads),
    writes: stats(writes),
    wholeWrites: watch.counts,
    replyToFrame: { plain: stats(toFrame), afterFold: toFrameAfterFold.length ? stats(toFrameAfterFold) : null, folds: toFrameAfterFold.length },
    steps: [...perStep].map(([label, samples]) => ({ label, ...stats(samples) })),
  }
}

/** The longest text this origin's local storage still takes under one more key, found by halving. */
function remainingCapacity(): number {
  const probe = 'qivo_bench_probe'
  let low = 0
  let high = 64 * 1024 * 1024
  while (low < high) {
    const mid = Math.ceil((low + high) / 2)
    try {
      localStorage.setItem(probe, 'x'.repeat(mid))
      low = mid
    } catch {
      high = mid - 1
    } finally {
      localStorage.removeItem(probe)
    }
  }
  return low + probe.length
}

function storedChars(key: string): number {
  return key.length + (localStorage.getItem(key)?.length ?? 0)
}

/** What both documents take of the quota: in characters, and as a share of the room an empty origin has. */
async function storageFigures() {
  localStorage.clear()
  const emptyCapacity = remainingCapacity()
  for (const flag of ['single', 'multi']) {
    localStorage.setItem(DEMO_FLAG_KEY, flag)
    await apiClient.get('/products')
  }
  const now = new Date()
  const documents = (['single', 'multi'] as const).map((mode) => ({
    mode,
    storedChars: storedChars(storageKeyFor(mode)),
    plainJsonChars: JSON.stringify(buildFreshDocument(mode, now)).length,
  }))
  const used = documents.reduce((sum, d) => sum + d.storedChars, 0)
  return {
    emptyCapacityChars: emptyCapacity,
    capacityLeftChars: remainingCapacity(),
    documents,
    usedChars: used,
    usedUtf16Bytes: used * 2,
    shareOfQuota: used / emptyCapacity,
  }
}

async function run(options: demo_bench_options) {
  setSandboxTransport(demoSandboxTransport)
  localStorage.clear()
  const now = new Date()
  const generation = {
    single: timeRuns(10, () => generateDemoHistory('single', now)),
    multi: timeRuns(10, () => generateDemoHistory('multi', now)),
    freshMultiDocument: timeRuns(5, () => buildFreshDocument('multi', now)),
  }
  const storage = await storageFigures()

  localStorage.setItem(DEMO_FLAG_KEY, 'multi')
  demoBackend.dropCache()
  const firstStart = performance.now()
  await apiClient.get('/products')
  const firstRequestMs = performance.now() - firstStart
  // The whole history before any reply left copies made ahead: what the first visit of the sales list waits for.
  const firstHistoryStart = performance.now()
  await apiClient.get('/sales')
  const firstWholeHistoryMs = performance.now() - firstHistoryStart
  const kept = await requestTimings(options.rounds, options.warmup, false)
  const afresh = await requestTimings(Math.max(3, Math.floor(options.rounds / 10)), 1, true)
  // What folding the journal into the document costs, after the reply, once every so many changes.
  const doc = demoBackend.getState()
  const wholeWrite = timeRuns(10, () => demoBackend.saveState(doc))
  const salesInDocument = doc.sales.length
  localStorage.removeItem(DEMO_FLAG_KEY)
  return { generation, storage, firstRequestMs, firstWholeHistoryMs, kept, afresh, wholeWrite, salesInDocument, userAgent: navigator.userAgent }
}

export type demo_bench_result = Awaited<ReturnType<typeof run>>

declare global {
  interface Window {
    __demoBench?: { run: (options: demo_bench_options) => Promise<demo_bench_result>; storage: () => ReturnType<typeof storageFigures> }
  }
}

window.__demoBench = { run, storage: () => (setSandboxTransport(demoSandboxTransport), storageFigures()) }
