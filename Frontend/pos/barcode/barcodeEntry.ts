import { nextTick } from 'vue'
import { useRouter } from 'vue-router'
import { COUNTER_PATH, withQueryValue } from '../catalogue/catalogueQuery'
import { afterPaint } from '@/common/afterPaint'
import { useToast } from '@/common/toast'
import { DEFAULT_PACK } from '@/retail/cartRules'
import { useRetailStore } from '@/retail/retailStore'
import { isInactive } from '../catalogue/productFlags'
import { useCounterState, type CounterState } from '../counterState'
import { findByCode } from './barcodeMatch'
import { askPrompt } from '@/common/nativeDialogs'

/**
 * Codes typed or scanned into the counter's search field, or asked for by
 * the scan button, go straight into the cart. Call it in a component's setup:
 * it needs the retail store, the counter state and the router (the counter
 * screen itself passes the state it provides).
 */

export const SCAN_PROMPT = 'Scan or enter barcode / SKU:'
export const INACTIVE_PRODUCT = 'Product is inactive and cannot be sold.'
const ADD_FAILED = 'Could not add product to cart'

export function useBarcodeEntry(state: CounterState = useCounterState()) {
  const retail = useRetailStore()
  const router = useRouter()
  const toast = useToast()

  /** Drops `search` from the address and keeps the rest of the query (tab, category). */
  function clearSearchQuery(): void {
    void router.replace({ path: COUNTER_PATH, query: withQueryValue(router.currentRoute.value.query, 'search', '') })
  }

  /**
   * The field once a code went into the cart: empty, but for keys typed since it held `before` (the
   * next scan's, when a scanner sends two codes in a row).
   */
  function emptyField(before: string): void {
    const text = state.searchText.value
    state.searchText.value = text.startsWith(before) ? text.slice(before.length) : text
  }

  /** True when the code put a line in the cart (the field empties once the line is painted). */
  function lookupBarcode(code: string): boolean {
    // No match is not an error: the text stays in the field and filters the grid.
    const found = findByCode(retail.products, String(code ?? ''))
    if (!found) return false
    const { product, multiplier, label } = found
    // The card refuses inactive products; a scan must not sell them behind its back.
    if (isInactive(product)) {
      toast.error(INACTIVE_PRODUCT)
      return false
    }
    const result = retail.addToCart(product, label ?? DEFAULT_PACK, multiplier)
    if (!result.success) {
      toast.warning(result.message || ADD_FAILED)
      return false
    }
    // The line is painted first. The field, the toast (placed among the screen's controls) and the address
    // follow in the frame after it, out of the way of the line: a text field's repaint costs WebKit as
    // much as the line's.
    const before = state.searchText.value
    const added =
      multiplier > 1
        ? `Scanned: Added ${label ?? DEFAULT_PACK} (${multiplier} units of ${product.name}) to cart`
        : `Scanned: Added ${product.name} to cart`
    afterPaint(() => {
      emptyField(before)
      toast.success(added)
      clearSearchQuery()
    })
    return true
  }

  /**
   * A code scanned where no field took it (the receipt screen): into the search field and on to the
   * cart, as if scanned there. A code that adds nothing stays in the field and the address, selected,
   * so the next scan replaces it.
   */
  function enterScannedCode(code: string): void {
    if (lookupBarcode(code)) return
    state.searchText.value = code
    void router.replace({ path: COUNTER_PATH, query: withQueryValue(router.currentRoute.value.query, 'search', code.trim()) })
    selectField()
  }

  /** Leaves the field's text selected, so the next scan or key replaces it instead of adding to it. */
  function selectField(): void {
    void nextTick(() => state.searchField.value?.select())
  }

  function scanWithPrompt(): void {
    const answer = askPrompt(SCAN_PROMPT)
    if (answer && answer.trim() !== '') lookupBarcode(answer)
  }

  return { lookupBarcode, enterScannedCode, selectField, scanWithPrompt }
}
