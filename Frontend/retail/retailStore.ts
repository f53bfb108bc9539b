import { defineStore } from 'pinia'
import { registerBranchChangeListener, registerDataStoreReset } from '@/session/storeRegistry'
import { createCart } from './cart'
import { createCatalogue } from './catalogue'
import { createRegisterSession } from './registerSession'
import { createSaleCompletion } from './saleCompletion'
import { createSyncMirror } from './syncMirror'
import { syncCoordinator } from './syncCoordinator'

/**
 * The counter's working data: catalogue cache, sale list, cart and held
 * carts, sale completion, the register session and a mirror of the sync
 * state. Created on first use; lives for the page.
 */

export const useRetailStore = defineStore('retail', () => {
  const catalogue = createCatalogue()
  const cart = createCart((id) => catalogue.findProductById.value(id))
  const sale = createSaleCompletion({
    cart: cart.cart,
    cartSubtotal: cart.cartSubtotal,
    cartDiscount: cart.cartDiscount,
    clearCart: cart.clearCart,
    refreshCatalogue: catalogue.fetchProducts,
    lowerStock: catalogue.lowerStock,
    recountOutbox: () => syncCoordinator.refreshPendingCount(),
  })
  const register = createRegisterSession()
  const sync = createSyncMirror()

  /** Logout: the catalogue, the sale list and the cart are emptied; the register session stays. */
  function reset(): void {
    catalogue.products.value = []
    catalogue.categories.value = []
    catalogue.subcategories.value = []
    catalogue.brands.value = []
    catalogue.sales.value = []
    cart.clearCart()
  }

  return {
    ...catalogue,
    ...cart,
    ...sale,
    ...register,
    ...sync,
    reset,
  }
})

registerDataStoreReset('retail', () => useRetailStore().reset())
// A branch change empties the cart and its discount: lines were priced and limited for the old branch.
registerBranchChangeListener('retail', () => useRetailStore().clearCart())
