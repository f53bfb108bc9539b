/**
 * Numbers this device proposes for new purchases: the purchase page's
 * reference "PO-" + epoch milliseconds + "-" + 0..999, and the hub's invoice
 * number "INV-" + the clock's last six digits. Those six digits come round
 * again every 1,000 seconds, so every number handed out is remembered on the
 * device and a number it already gave is drawn again: the next millisecond
 * for an invoice number, another suffix for a reference.
 */

export const RECENT_NUMBERS_KEY = 'qivo_recent_purchase_numbers'
/** How many numbers the device remembers. */
const KEPT = 1000

let memory: string[] = []

function recentNumbers(): string[] {
  try {
    const stored = JSON.parse(localStorage.getItem(RECENT_NUMBERS_KEY) ?? '[]')
    if (Array.isArray(stored)) return stored.filter((entry): entry is string => typeof entry === 'string')
  } catch {
    // unreadable or no storage: the numbers of this page's life still count
  }
  return memory
}

function remember(numbers: string[], issued: string): void {
  const next = [...numbers.filter((entry) => entry !== issued), issued].slice(-KEPT)
  memory = next
  try {
    localStorage.setItem(RECENT_NUMBERS_KEY, JSON.stringify(next))
  } catch {
    // kept in memory only
  }
}

/** "INV-" and the last six digits of the clock, moved on by a millisecond while the device already gave that number. */
export function nextInvoiceNumber(now: number = Date.now()): string {
  const taken = recentNumbers()
  const used = new Set(taken)
  let ms = now
  let number = `INV-${String(ms).slice(-6)}`
  while (used.has(number)) {
    ms += 1
    number = `INV-${String(ms).slice(-6)}`
  }
  remember(taken, number)
  return number
}

/** "PO-" + milliseconds + "-" + a random 0..999, drawn again while the device already gave that reference. */
export function nextPurchaseReference(now: number = Date.now(), random: () => number = Math.random): string {
  const taken = recentNumbers()
  const used = new Set(taken)
  let ms = now
  let attempts = 0
  let reference = `PO-${ms}-${Math.floor(random() * 1000)}`
  while (used.has(reference)) {
    attempts += 1
    // Every suffix of this millisecond may be taken in theory: move on after a few draws.
    if (attempts % 20 === 0) ms += 1
    reference = `PO-${ms}-${Math.floor(random() * 1000)}`
  }
  remember(taken, reference)
  return reference
}
