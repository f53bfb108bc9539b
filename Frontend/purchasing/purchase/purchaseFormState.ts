import { computed, ref, shallowRef, toRaw, watch } from 'vue'
import { localDayText } from '@/common/localDay'
import { useOnceOnly, type once_attempt } from '@/common/onceOnly'
import { claimRecord } from '@/common/recordMatch'
import { logFailure } from '@/session/failureLog'
import { replyList, replyRecordId } from '@/session/replyEnvelope'
import type { action_result } from '@/retail/types'
import { nextPurchaseReference } from '../documentNumbers'
import { PURCHASE_RECORD, purchaseOnRecord } from '../onRecord'
import type { last_price_reply, purchase, purchase_page_body, record_id, supplier } from '../records'
import { getLastPrice } from '../purchaseService'
import { toNumber } from '@/common/decimal'
import { usMoney } from '@/common/amountText'
import {
  allocateFrom,
  amountForMode,
  customLine,
  lastPriceBadge,
  lineAmounts,
  productLine,
  purchaseInputProblem,
  purchasePageBody,
  totalsOf,
  type last_price_badge,
  type line_amounts,
  type line_product,
  type payment_mode,
  type purchase_line,
} from './purchaseForm'

/**
 * The New Purchase form's state and actions. It outlives the form being
 * hidden (the shipping and date typed stay for the next purchase) and is
 * emptied only by a purchase that was recorded. A confirmation keeps its key,
 * reference and date for every retry of the unchanged form; when no reply
 * comes, the supplier's purchases are read to see whether it was recorded.
 */

/** The figures a line shows besides its inputs. */
export interface line_view {
  total: string
  /** landed unit cost (the price when there is none) */
  landed: string
  /** the line's share of the shipping; empty without shipping */
  freight: string
}

export interface purchase_form_deps {
  suppliers: () => readonly supplier[]
  addPurchase: (body: purchase_page_body, key?: string) => Promise<action_result>
  /** the supplier's purchases as the server holds them now */
  listPurchases: (supplierId: record_id) => Promise<unknown>
  /** reloads purchases, then suppliers */
  reload: () => Promise<void>
  /** leaves the form as Back does */
  leave: () => void
  alert: (message: string) => void
  now?: () => Date
}

/** Each line's figures as last read, kept while its inputs stay the same: an edit of one line reads only that line again. */
const lineCache = new WeakMap<purchase_line, { quantity: unknown; price: unknown; discount: unknown; amounts: line_amounts }>()

function cachedAmounts(line: purchase_line): line_amounts {
  const { quantity, price, discount } = line
  const key = toRaw(line)
  const kept = lineCache.get(key)
  if (kept && kept.quantity === quantity && kept.price === price && kept.discount === discount) return kept.amounts
  const amounts = lineAmounts({ quantity, price, discount })
  lineCache.set(key, { quantity, price, discount, amounts })
  return amounts
}

/** A line's total as shown, kept with its figures: an edit of one line formats only that line's total again. */
const netTexts = new WeakMap<line_amounts, string>()

function netText(amounts: line_amounts): string {
  let text = netTexts.get(amounts)
  if (text === undefined) netTexts.set(amounts, (text = usMoney(amounts.net)))
  return text
}

export function usePurchaseForm(deps: purchase_form_deps) {
  const supplierId = ref<record_id | null>(null)
  const supplierText = ref('')
  const reference = ref('')
  const date = ref('')
  const shipping = ref<number | string>(0)
  const lines = ref<purchase_line[]>([])
  const mode = ref<payment_mode>('paid')
  const amountPaid = ref<number | string>(0)
  const paymentMethod = ref('Cash')
  /** this supplier's last price per product id */
  const lastPrices = shallowRef<Record<string, last_price_reply>>({})
  const saving = ref(false)
  const once = useOnceOnly(() => deps.now?.() ?? new Date())
  /** the reference made for an attempt confirmed without one */
  let proposed: { key: string; reference: string } | null = null

  // Each line's inputs are read once per edit; totals, landed costs and the texts shown all come from that.
  const amounts = computed(() => lines.value.map(cachedAmounts))
  const totals = computed(() => totalsOf(amounts.value, shipping.value))
  const landed = computed(() => allocateFrom(amounts.value, shipping.value))
  const lineViews = computed<line_view[]>(() => {
    const spread = totals.value.shipping > 0
    return lines.value.map((_, i) => {
      const cost = landed.value[i]
      return {
        total: netText(amounts.value[i]),
        landed: usMoney(cost.landedUnitCost || toNumber(amounts.value[i].price)),
        freight: spread ? usMoney(cost.allocation) : '',
      }
    })
  })
  // Apart from the figures: a badge reads only its line's price and product, which a quantity edit leaves alone.
  const lineBadges = computed<(last_price_badge | null)[]>(() =>
    lines.value.map((line) => (line.product_id === null ? null : lastPriceBadge(line.price, lastPrices.value[String(line.product_id)]))),
  )
  const chosenSupplier = computed(() => deps.suppliers().find((s) => String(s.id) === String(supplierId.value)) ?? null)

  // While the whole total is paid, the amount follows it.
  watch(
    () => totals.value.grandTotal,
    (total) => {
      if (mode.value === 'paid') amountPaid.value = total
    },
    { immediate: true },
  )

  function setMode(next: payment_mode): void {
    mode.value = next
    amountPaid.value = amountForMode(next, totals.value.grandTotal, amountPaid.value)
  }

  async function fetchLastPrice(productId: record_id | null): Promise<void> {
    const forSupplier = supplierId.value
    if (forSupplier === null || productId === null || productId === '') return
    try {
      const reply = await getLastPrice(forSupplier, productId)
      // A reply about a supplier no longer chosen would put its price under another's name.
      if (String(supplierId.value) !== String(forSupplier) || !reply || typeof reply !== 'object') return
      lastPrices.value = { ...lastPrices.value, [String(productId)]: reply as last_price_reply }
    } catch (error) {
      logFailure('Failed to fetch supplier price history', error)
    }
  }

  function chooseSupplier(s: supplier): void {
    const changed = String(s.id) !== String(supplierId.value)
    supplierId.value = s.id
    supplierText.value = String(s.name ?? '')
    if (changed) lastPrices.value = {}
    for (const line of lines.value) void fetchLastPrice(line.product_id)
  }

  /** After the supplier field loses focus: the chosen supplier's name again, or no choice when it is gone. */
  function settleSupplierText(): void {
    const chosen = chosenSupplier.value
    if (chosen) supplierText.value = String(chosen.name ?? '')
    else {
      supplierText.value = ''
      supplierId.value = null
    }
  }

  function addProduct(p: line_product): void {
    lines.value.push(productLine(p))
    void fetchLastPrice(p.id)
  }

  function addCustomItem(): void {
    lines.value.push(customLine())
  }

  function removeLine(index: number): void {
    lines.value.splice(index, 1)
  }

  /** The body of one attempt: an empty reference and date are made once per attempt, from its press. */
  function bodyOf(attempt: once_attempt, supplier: record_id): purchase_page_body {
    let typed = reference.value.trim()
    if (!typed) {
      if (proposed?.key !== attempt.key) proposed = { key: attempt.key, reference: nextPurchaseReference(attempt.pressedAt.getTime()) }
      typed = proposed.reference
    }
    return purchasePageBody({
      supplierId: supplier,
      reference: typed,
      date: date.value || localDayText(attempt.pressedAt),
      lines: lines.value,
      shipping: shipping.value,
      amountPaid: amountPaid.value,
      paymentMethod: paymentMethod.value,
    })
  }

  async function confirm(): Promise<void> {
    if (saving.value) return
    if (supplierId.value === null) return deps.alert('Please select a supplier before confirming purchase.')
    if (lines.value.length === 0) return deps.alert('Please add at least one item.')
    const problem = purchaseInputProblem(lines.value, shipping.value, amountPaid.value)
    if (problem) return deps.alert(problem)
    const supplier = supplierId.value
    const entered = { supplier, reference: reference.value.trim(), date: date.value, lines: lines.value, shipping: shipping.value, amountPaid: amountPaid.value, paymentMethod: paymentMethod.value }
    let refusal = ''
    saving.value = true
    try {
      const result = await once.run({
        fingerprint: entered,
        async send(attempt) {
          const sent = await deps.addPurchase(bodyOf(attempt, supplier), attempt.key)
          if (!sent.success) {
            refusal = sent.message ?? ''
            throw sent.error ?? new Error(refusal)
          }
          claimRecord(PURCHASE_RECORD, replyRecordId(sent.data))
        },
        async reread(attempt) {
          const body = bodyOf(attempt, supplier)
          const held = replyList<purchase>(await deps.listPurchases(supplier))
          const wanted = { supplierId: supplier, reference: body.po_number, total: body.total, method: body.payment_method }
          return purchaseOnRecord(held, wanted, attempt) ? { found: undefined } : { absent: true }
        },
      })
      if (result.kind === 'failed') deps.alert(`Failed to save purchase: ${refusal}`)
      if (result.kind !== 'recorded') return
      deps.alert('Purchase completed successfully.')
      reference.value = ''
      supplierId.value = null
      supplierText.value = ''
      lines.value = []
      lastPrices.value = {}
      amountPaid.value = 0
      mode.value = 'paid'
      proposed = null
      await deps.reload()
      deps.leave()
    } catch (error) {
      logFailure('Failed to save the purchase:', error)
      deps.alert('An error occurred')
    } finally {
      saving.value = false
    }
  }

  return {
    supplierId,
    supplierText,
    reference,
    date,
    shipping,
    lines,
    mode,
    amountPaid,
    paymentMethod,
    lastPrices,
    saving,
    notice: once.notice,
    totals,
    landed,
    lineViews,
    lineBadges,
    chosenSupplier,
    setMode,
    chooseSupplier,
    settleSupplierText,
    addProduct,
    addCustomItem,
    removeLine,
    fetchLastPrice,
    confirm,
  }
}

export type PurchaseForm = ReturnType<typeof usePurchaseForm>
