import { ref, shallowReactive } from 'vue'
import type { ToastService } from '@/common/toast'
import { amountOf } from '@/common/money'
import type { product } from '@/retail/types'
import { addProductToCart, type card_cart } from './addProductToCart'
import { initialChoice, selectAttributeValue, type attribute_choice } from './attributeChoice'

/**
 * The per-screen state of the product cards: the chosen attributes, the one
 * open attribute drop-down and the quantity set on each card. A card that
 * was never touched reads its starting choice from its product, so 20,000
 * products cost nothing until they are shown.
 */
export function createCatalogueBrowsing(target: card_cart, toast: Pick<ToastService, 'error'>) {
  const selectedAttributes = shallowReactive(new Map<string, attribute_choice>())
  const cardQuantities = shallowReactive(new Map<string, number>())
  /** "{product id}_{attribute name}" of the open drop-down */
  const openDropdown = ref<string | null>(null)

  function choiceOf(p: product): attribute_choice {
    return selectedAttributes.get(String(p.id)) ?? initialChoice(p) ?? {}
  }

  function selectAttribute(p: product, name: string, value: string): void {
    selectedAttributes.set(String(p.id), selectAttributeValue(p, choiceOf(p), name, value))
    openDropdown.value = null
  }

  function toggleDropdown(key: string): void {
    openDropdown.value = openDropdown.value === key ? null : key
  }

  function getCardQuantity(id: number | string): number {
    return cardQuantities.get(String(id)) ?? 1
  }

  function lowerCardQuantity(p: product): void {
    const n = getCardQuantity(p.id)
    if (n > 1) cardQuantities.set(String(p.id), n - 1)
  }

  /** Up to the product's stock; without a stock figure there is no limit. */
  function raiseCardQuantity(p: product): void {
    const n = getCardQuantity(p.id)
    const stock = amountOf(p.stock)
    if (stock === 0 || n < stock) cardQuantities.set(String(p.id), n + 1)
  }

  function add(p: product): void {
    try {
      addProductToCart(p, choiceOf(p), getCardQuantity(p.id), target, toast)
    } finally {
      cardQuantities.set(String(p.id), 1)
    }
  }

  return {
    selectedAttributes,
    cardQuantities,
    openDropdown,
    choiceOf,
    selectAttribute,
    toggleDropdown,
    getCardQuantity,
    lowerCardQuantity,
    raiseCardQuantity,
    addProductToCart: add,
  }
}

export type CatalogueBrowsing = ReturnType<typeof createCatalogueBrowsing>
