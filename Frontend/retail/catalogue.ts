import { computed, markRaw, ref, shallowRef } from 'vue'
import { failureMessage, MessageFrom, serverMessage } from '@/common/errorMessage'
import { logFailure } from '@/session/failureLog'
import { replyListOrNull, replyRecord } from '@/session/replyEnvelope'
import { captureSession } from '@/session/sessionGeneration'
import { catalogueService } from './catalogueService'
import { bulkPutStoreItems, getStoreItems, putStoreItem, type stock_decrement } from './localDb'
import { formatMilli, parseMilli } from './quantity'
import { productFromWriteReply, productsFromWire } from './productMapping'
import { productWriteBody } from './productWriteBody'
import { salesService } from './salesService'
import type { action_result, alternate_barcode, brand, category, product, product_wire, sale, subcategory } from './types'
import { variationsAfterSale } from './variationRef'

/**
 * The catalogue part of the retail store: products (held without deep
 * reactivity, with lookups by id, barcode and SKU through maps), categories,
 * subcategories, brands and the sale list, their requests and the local
 * product cache that stands in when the server cannot be reached.
 */

type loose = Record<string, unknown>

/** What a scanned code names: the product, and the pack when it is an alternate barcode. */
export interface barcode_match {
  product: product
  /** units in the pack (1 for the product's own barcode) */
  multiplier: number
  /** pack name of an alternate barcode, else null */
  packLabel: string | null
}

/** An object (record or form data) is sent as it is; anything else as { name }. */
function writeBody(arg: unknown): loose | FormData {
  return arg !== null && typeof arg === 'object' ? (arg as loose | FormData) : { name: arg }
}

export function createCatalogue() {
  const products = shallowRef<product[]>([])
  const categories = ref<category[]>([])
  const subcategories = ref<subcategory[]>([])
  const brands = ref<brand[]>([])
  const sales = shallowRef<sale[]>([])

  const setProducts = (list: product[]) => {
    products.value = list.map((p) => markRaw(p))
  }

  const byId = computed(() => new Map(products.value.map((p) => [String(p.id), p])))
  const bySku = computed(() => {
    const map = new Map<string, product>()
    for (const p of products.value) if (p.sku && !map.has(p.sku)) map.set(p.sku, p)
    return map
  })
  const byBarcode = computed(() => {
    const map = new Map<string, barcode_match>()
    for (const p of products.value) {
      if (p.barcode && !map.has(p.barcode)) map.set(p.barcode, { product: p, multiplier: 1, packLabel: null })
    }
    for (const p of products.value) {
      for (const alternate of p.alternateBarcodes ?? []) {
        const entry: Partial<alternate_barcode> = typeof alternate === 'string' ? { barcode: alternate } : alternate
        const code = entry?.barcode
        if (!code || map.has(code)) continue
        map.set(code, { product: p, multiplier: Number(entry.multiplier) || 1, packLabel: entry.label ?? null })
      }
    }
    return map
  })

  // Lookups are getters that return a function, so a call costs one map read and no action bookkeeping.
  const findProductById = computed(() => {
    const map = byId.value
    return (id: unknown): product | undefined => map.get(String(id))
  })
  const findProductBySku = computed(() => {
    const map = bySku.value
    return (sku: string): product | undefined => map.get(sku)
  })
  const findProductByBarcode = computed(() => {
    const map = byBarcode.value
    return (code: string): barcode_match | undefined => map.get(String(code).trim())
  })

  /** Reads a list into state; a failed or unusable reply keeps the list as it was. */
  /** A failed fetch keeps the list it had; the result says whether the list is fresh. */
  async function fetchList<T>(target: { value: T[] }, request: () => Promise<unknown>, label: string): Promise<action_result> {
    const current = captureSession()
    try {
      const list = replyListOrNull<T>(await request())
      if (!list) throw new TypeError('The reply is not a list.')
      if (current()) target.value = list
      return { success: true }
    } catch (error) {
      logFailure(label, error)
      return { success: false, message: serverMessage(error, MessageFrom.message, '') }
    }
  }

  /** True when the server's list replaced the products; false when they stayed or came from the local cache. */
  async function fetchProducts(): Promise<boolean> {
    const current = captureSession()
    try {
      const mapped = productsFromWire(await catalogueService.listProducts())
      if (!current()) return false
      setProducts(mapped)
      try {
        await bulkPutStoreItems('products', mapped)
      } catch (error) {
        console.error('Failed to cache products to IndexedDB:', error)
      }
      return true
    } catch (error) {
      logFailure('Error fetching products from network, attempting offline IndexedDB fallback:', error)
      // After a logout the active tenant is gone: a read now would open (and create) another business's database.
      if (!current()) return false
      try {
        const cached = await getStoreItems('products')
        if (current() && cached.length > 0) setProducts(cached)
      } catch (cacheError) {
        console.error('Failed to load products from IndexedDB:', cacheError)
      }
      return false
    }
  }

  /**
   * Takes the units an offline sale sold off the stock shown, as the local
   * cache already has them, so the last unit is not offered again before the
   * next reload. A stock figure that cannot be read is left as it is.
   */
  function lowerStock(sold: readonly stock_decrement[]): void {
    const left = new Map<string, number>()
    const sizes = new Map<string, product['variations']>()
    for (const line of sold) {
      const key = String(line.productId)
      const product = byId.value.get(key)
      try {
        const onHand = left.get(key) ?? (product ? parseMilli(product.stock ?? 0, { allowNegative: true, minMilli: 0 }) : null)
        const units = parseMilli(line.quantity)
        if (onHand !== null) left.set(key, Math.max(0, onHand - units))
        const variations = variationsAfterSale(sizes.get(key) ?? product?.variations, line.variation, units)
        if (variations) sizes.set(key, variations)
      } catch {
        // an unreadable figure stays as the catalogue sent it
      }
    }
    if (left.size === 0 && sizes.size === 0) return
    setProducts(
      products.value.map((p) => {
        const key = String(p.id)
        if (!left.has(key) && !sizes.has(key)) return p
        return {
          ...p,
          ...(left.has(key) ? { stock: Number(formatMilli(left.get(key)!)) } : {}),
          ...(sizes.has(key) ? { variations: sizes.get(key)! } : {}),
        }
      }),
    )
  }

  const lookups = () => ({ categories: categories.value, brands: brands.value, subcategories: subcategories.value })

  async function addProduct(input: loose): Promise<action_result> {
    const current = captureSession()
    try {
      const reply = await catalogueService.createProduct(productWriteBody(input, lookups(), 'create'))
      const record = productFromWriteReply(replyRecord<product_wire>(reply), input)
      // The product was created; once the session has changed hands it belongs to neither this list nor this cache.
      if (!current()) return { success: true }
      setProducts([...products.value, record])
      try {
        await putStoreItem('products', record)
      } catch (error) {
        console.error('Failed to cache new product in IndexedDB:', error)
      }
      return { success: true }
    } catch (error) {
      logFailure('Error adding product:', error)
      return { success: false, message: failureMessage(error, MessageFrom.fieldErrorsOrMessage, 'Error adding product') }
    }
  }

  /** `key`: the Idempotency-Key of a stock write that adds (a restock), kept for its retries. */
  async function updateProduct(id: number | string, input: loose, key?: string): Promise<action_result> {
    try {
      const reply = await catalogueService.updateProduct(id, productWriteBody(input, lookups(), 'update'), key)
      const record = productFromWriteReply(replyRecord<product_wire>(reply), input)
      if (products.value.some((p) => p.id === id)) setProducts(products.value.map((p) => (p.id === id ? record : p)))
      return { success: true }
    } catch (error) {
      logFailure('Error updating product:', error)
      return { success: false, message: failureMessage(error, MessageFrom.message, 'Error updating product'), error }
    }
  }

  async function deleteProduct(id: number | string): Promise<action_result> {
    try {
      await catalogueService.deleteProduct(id)
      setProducts(products.value.filter((p) => p.id !== id))
      return { success: true }
    } catch (error) {
      logFailure('Error deleting product:', error)
      return { success: false, message: failureMessage(error, MessageFrom.message, 'Error deleting product') }
    }
  }

  /** Add, update and remove of one of the small lists (categories, subcategories). */
  function namedListActions<T extends { id: unknown }>(
    list: { value: T[] },
    requests: { create: (b: loose | FormData) => Promise<unknown>; update: (id: unknown, b: loose | FormData) => Promise<unknown>; remove: (id: unknown) => Promise<unknown> },
    noun: string,
  ) {
    return {
      async add(arg: unknown): Promise<action_result> {
        try {
          const record = replyRecord<T>(await requests.create(writeBody(arg)))
          list.value = [record, ...list.value]
          return { success: true, data: record }
        } catch (error) {
          logFailure(`Error adding ${noun}:`, error)
          return { success: false, message: failureMessage(error, MessageFrom.message, `Error adding ${noun}`) }
        }
      },
      async update(id: unknown, arg: unknown): Promise<action_result> {
        try {
          const record = replyRecord<Partial<T>>(await requests.update(id, writeBody(arg)))
          const target = list.value.find((item) => item.id === id)
          if (target && record && typeof record === 'object') Object.assign(target, record)
          return { success: true, data: record }
        } catch (error) {
          logFailure(`Error updating ${noun}:`, error)
          return { success: false, message: failureMessage(error, MessageFrom.message, `Error updating ${noun}`) }
        }
      },
      async remove(id: unknown): Promise<action_result> {
        try {
          await requests.remove(id)
          list.value = list.value.filter((item) => item.id !== id)
          return { success: true }
        } catch (error) {
          logFailure(`Error deleting ${noun}:`, error)
          return { success: false, message: failureMessage(error, MessageFrom.message, `Error deleting ${noun}`) }
        }
      },
    }
  }

  const categoryActions = namedListActions(
    categories,
    { create: catalogueService.createCategory, update: catalogueService.updateCategory, remove: catalogueService.deleteCategory },
    'category',
  )
  const subcategoryActions = namedListActions(
    subcategories,
    { create: catalogueService.createSubcategory, update: catalogueService.updateSubcategory, remove: catalogueService.deleteSubcategory },
    'subcategory',
  )
  const brandActions = namedListActions(
    brands,
    { create: catalogueService.createBrand, update: catalogueService.updateBrand, remove: catalogueService.deleteBrand },
    'brand',
  )

  /** A brand update merges the reply's `data` member (else the reply) into the brand with that id, compared as text. */
  async function updateBrand(id: unknown, arg: unknown): Promise<action_result> {
    try {
      const part = replyRecord<Partial<brand>>(await catalogueService.updateBrand(id, writeBody(arg)))
      const target = brands.value.find((item) => String(item.id) === String(id))
      if (target && part && typeof part === 'object') Object.assign(target, part)
      return { success: true, data: part }
    } catch (error) {
      logFailure('Error updating brand:', error)
      return { success: false, message: failureMessage(error, MessageFrom.message, 'Error updating brand') }
    }
  }

  const getSubcategoriesByCategoryId = computed(() => (key: unknown): subcategory[] => {
    if (key === null || key === undefined || key === '') return subcategories.value
    const text = String(key)
    const named = categories.value.find((c) => c.name === key || String(c.id) === text)
    return subcategories.value.filter((s) => {
      if (s.category_id !== null && s.category_id !== undefined && String(s.category_id) === text) return true
      const parent = s.category
      if (parent && typeof parent === 'object' && (String(parent.id) === text || parent.name === key)) return true
      return !!named && s.category_id !== null && s.category_id !== undefined && String(s.category_id) === String(named.id)
    })
  })

  return {
    products,
    categories,
    subcategories,
    brands,
    sales,
    findProductById,
    findProductBySku,
    findProductByBarcode,
    fetchProducts,
    lowerStock,
    fetchCategories: () => fetchList(categories, catalogueService.listCategories, 'Error fetching categories'),
    fetchSubcategories: () => fetchList(subcategories, catalogueService.listSubcategories, 'Error fetching subcategories'),
    fetchBrands: () => fetchList(brands, catalogueService.listBrands, 'Error fetching brands'),
    fetchSales: () => fetchList(sales, salesService.listSales, 'Error fetching sales'),
    addProduct,
    updateProduct,
    deleteProduct,
    addCategory: categoryActions.add,
    updateCategory: categoryActions.update,
    removeCategory: categoryActions.remove,
    deleteCategory: categoryActions.remove,
    addSubcategory: subcategoryActions.add,
    updateSubcategory: subcategoryActions.update,
    removeSubcategory: subcategoryActions.remove,
    addBrand: brandActions.add,
    updateBrand,
    removeBrand: brandActions.remove,
    getSubcategoriesByCategoryId,
  }
}
