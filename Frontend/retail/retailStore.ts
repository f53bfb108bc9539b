import { defineStore } from 'pinia'
import { registerBranchChangeListener, registerDataStoreReset } from '@/session/storeRegistry'
import { createCart } from './cart'
import { createCatalogue } from './catalogue'
import { createSaleCompletion } from './saleCompletion'

/**
 * The counter's working data: catalogue cache, sale list, cart and held
 * carts, and sale completion. Created on first use; lives for the page.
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
  })

  /** Logout: the catalogue, the sale list and the cart are emptied. */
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
    reset,
  }
})

registerDataStoreReset('retail', () => useRetailStore().reset())
// A branch change empties the cart and its discount: lines were priced and limited for the old branch.
registerBranchChangeListener('retail', () => useRetailStore().clearCart())
