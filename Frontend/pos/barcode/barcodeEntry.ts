import { useRouter } from 'vue-router'
import { COUNTER_PATH, withQueryValue } from '../catalogue/catalogueQuery'
import { useToast } from '@/common/toast'
import { DEFAULT_PACK } from '@/retail/cartRules'
import { useRetailStore } from '@/retail/retailStore'
import { isInactive } from '../catalogue/productFlags'
import { useCounterState } from '../counterState'
import { findByCode } from './barcodeMatch'
import { askPrompt } from '@/common/nativeDialogs'

/**
 * Codes typed or scanned into the counter's search field, or asked for by
 * the scan button, go straight into the cart. Call it in a component's setup:
 * it needs the retail store, the counter state and the router.
 */

export const SCAN_PROMPT = 'Scan or enter barcode / SKU:'
export const INACTIVE_PRODUCT = 'Product is inactive and cannot be sold.'
const ADD_FAILED = 'Could not add product to cart'

export function useBarcodeEntry() {
  const retail = useRetailStore()
  const state = useCounterState()
  const router = useRouter()
  const toast = useToast()

  /** Drops `search` from the address and keeps the rest of the query (tab, category). */
  function clearSearchQuery(): void {
    void router.replace({ path: COUNTER_PATH, query: withQueryValue(router.currentRoute.value.query, 'search', '') })
  }

  function lookupBarcode(code: string): void {
    // No match is not an error: the text stays in the field and filters the grid.
    const found = findByCode(retail.products, String(code ?? ''))
    if (!found) return
    const { product, multiplier, label } = found
    // The card refuses inactive products; a scan must not sell them behind its back.
    if (isInactive(product)) {
      toast.error(INACTIVE_PRODUCT)
      return
    }
    const result = retail.addToCart(product, label ?? DEFAULT_PACK, multiplier)
    if (!result.success) {
      toast.warning(result.message || ADD_FAILED)
      return
    }
    toast.success(
      multiplier > 1
        ? `Scanned: Added ${label ?? DEFAULT_PACK} (${multiplier} units of ${product.name}) to cart`
        : `Scanned: Added ${product.name} to cart`,
    )
    state.searchText.value = ''
    clearSearchQuery()
  }

  function scanWithPrompt(): void {
    const answer = askPrompt(SCAN_PROMPT)
    if (answer && answer.trim() !== '') lookupBarcode(answer)
  }

  return { lookupBarcode, scanWithPrompt }
}
