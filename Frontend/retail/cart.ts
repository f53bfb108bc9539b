import { computed, ref } from 'vue'
import { subtract, toNumber } from '@/common/decimal'
import { amountOf, linesSubtotal } from '@/common/money'
import { plainCopy } from '@/common/plainCopy'
import * as rules from './cartRules'
import { buildHeldCart, overScaledLine, readHeldCarts, writeHeldCarts } from './heldCarts'
import { restoreCataloguePrice } from './priceApproval'
import type { action_result, cart_item, held_cart, product, variation } from './types'

/** The cart part of the retail store: lines, bill discount, totals and held carts. */
export function createCart(findProduct: (id: string) => product | undefined) {
  const cart = ref<cart_item[]>([])
  const cartDiscount = ref<number>(0)
  const heldCarts = ref<held_cart[]>([])

  const cartSubtotal = computed(() => linesSubtotal(cart.value))
  const cartTotal = computed(() => toNumber(subtract(cartSubtotal.value, amountOf(cartDiscount.value))))
  // Read by the counter's buttons: as a computed, an add to a cart that has lines leaves them as they are.
  const cartEmpty = computed(() => cart.value.length === 0)

  function clearCart(): void {
    cart.value = []
    cartDiscount.value = 0
  }

  function loadHeldCarts(): held_cart[] {
    const list = readHeldCarts()
    heldCarts.value = list
    return list
  }

  function saveHeldCarts(list: held_cart[]): boolean {
    if (!writeHeldCarts(list)) return false
    heldCarts.value = plainCopy(list)
    return true
  }

  function holdCart(note = '', customerId: number | string | null = null, customerName = 'Walk-in Customer'): action_result {
    if (cart.value.length === 0) return { success: false, message: 'Cart is empty. Nothing to hold.' }
    const over = overScaledLine(cart.value)
    if (over) {
      return { success: false, message: `Item '${over.name || over.id}' quantity exceeds maximum allowed scale of 3 decimal places.` }
    }
    const record = buildHeldCart(cart.value, {
      note,
      customerId,
      customerName,
      subtotal: cartSubtotal.value,
      discount: cartDiscount.value,
      total: cartTotal.value,
    })
    // A cart that could not be parked stays at the counter rather than vanish.
    if (!saveHeldCarts([record, ...loadHeldCarts()])) {
      return { success: false, message: 'Could not hold the cart: this device refused to store it. The cart is kept.' }
    }
    clearCart()
    return { success: true, held_id: record.held_id, record }
  }

  function resumeCart(heldId: string | number): action_result {
    const list = loadHeldCarts()
    const entry = list.find((held) => held.held_id === String(heldId))
    if (!entry) return { success: false, message: 'Held cart not found.' }
    const over = overScaledLine(entry.items)
    if (over) {
      return {
        success: false,
        message: `Held cart contains item with quantity '${over.quantity}' exceeding maximum allowed scale of 3 decimal places.`,
      }
    }
    // Taken off the stored list first: a held cart that stayed stored could be resumed and sold twice.
    if (!saveHeldCarts(list.filter((held) => held !== entry))) {
      return { success: false, message: 'Could not resume the held cart: this device refused to store the list. The active cart is unchanged.' }
    }
    cart.value = plainCopy(entry.items)
    cartDiscount.value = amountOf(entry.discount)
    return { success: true, record: entry }
  }

  function discardCart(heldId: string | number): action_result {
    if (!saveHeldCarts(loadHeldCarts().filter((held) => held.held_id !== String(heldId)))) {
      return { success: false, message: 'Could not discard the held cart: this device refused to store the list. The held cart is kept.' }
    }
    return { success: true }
  }

  return {
    cart,
    cartDiscount,
    heldCarts,
    cartSubtotal,
    cartTotal,
    cartEmpty,
    clearCart,
    addToCart: (p: product, packType?: string, quantity?: unknown, price?: unknown, variation?: variation | null) =>
      rules.addToCart(cart.value, p, packType, quantity, price, variation),
    updateCartQuantity: (lineId: string | number, value: unknown) =>
      rules.updateCartQuantity(cart.value, findProduct, lineId, value),
    removeFromCart: (lineId: string | number) => rules.removeFromCart(cart.value, lineId),
    overrideItemPrice: (lineId: string | number, price: unknown, byApprover = false) =>
      rules.overrideItemPrice(cart.value, lineId, price, byApprover),
    restoreCataloguePrice: (lineId: string | number) => restoreCataloguePrice(cart.value, lineId, findProduct),
    loadHeldCarts,
    holdCart,
    resumeCart,
    discardCart,
  }
}
