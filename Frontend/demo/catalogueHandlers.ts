import type { brand, category, demo_state, product, subcategory } from './records'
import type { SandboxContext } from './sandboxContext'
import { addFirst, bodyFields, isMultipart, layOver, stampId } from './sandboxContext'
import { rowsForNewProduct } from './branchStock'
import { productsAtBranch, scopedBranchId, setBranchQuantity } from './branchScope'
import { copyData } from './plainData'
import { DEFAULT_BRAND_IMAGE, DEFAULT_PRODUCT_IMAGE, seedBrands, seedCategories, seedProducts, seedSubcategories } from './seed/catalogue'
import { firstGiven, flagValue, isGiven, numberOr, sameId, textOr } from './values'
import { roundMoney } from '@/common/money'

/** Products, categories, subcategories and brands of the demo business. */

const SEEDS = {
  products: seedProducts,
  categories: seedCategories,
  subcategories: seedSubcategories,
  brands: seedBrands,
}
type CatalogueList = keyof typeof SEEDS

/** The document's list, created from the seed when it is missing (write handlers only). */
function ownList<K extends CatalogueList>(state: demo_state, list: K): demo_state[K] {
  if (!Array.isArray(state[list])) (state as unknown as Record<string, unknown>)[list] = copyData(SEEDS[list])
  return state[list]
}

/** The document's list for reading; the seed when it has none (nothing is stored). */
function readList<K extends CatalogueList>(state: demo_state, list: K): demo_state[K] {
  return Array.isArray(state[list]) ? state[list] : (copyData(SEEDS[list]) as unknown as demo_state[K])
}

const text = (value: unknown) => (typeof value === 'string' ? value : undefined)

export function getProducts(ctx: SandboxContext): product[] {
  const products = readList(ctx.state, 'products')
  const branchId = scopedBranchId(ctx)
  return branchId === null ? products : productsAtBranch(products, ctx.state.branch_inventories, branchId)
}

export function getCategories(ctx: SandboxContext): category[] {
  return readList(ctx.state, 'categories')
}

export function getSubcategories(ctx: SandboxContext): subcategory[] {
  return readList(ctx.state, 'subcategories')
}

export function getBrands(ctx: SandboxContext): brand[] {
  return readList(ctx.state, 'brands')
}

function newRecordId(ctx: SandboxContext, records: readonly { id: unknown }[]): number {
  return stampId(ctx.now, records.map((r) => r.id), (ms) => ms)
}

export function addCategory(ctx: SandboxContext, body: unknown): category {
  const f = bodyFields(body)
  const list = ownList(ctx.state, 'categories')
  const record: category = {
    id: newRecordId(ctx, list),
    name: textOr(f.name, 'New Category'),
    description: textOr(f.description, ''),
    image: textOr(text(f.image), ''),
    is_active: 1,
    status: 1,
  }
  return addFirst(ctx, list, record)
}

export function addSubcategory(ctx: SandboxContext, body: unknown): subcategory {
  const f = bodyFields(body)
  const list = ownList(ctx.state, 'subcategories')
  const parent = f.category && typeof f.category === 'object' ? (f.category as { id?: unknown }).id : undefined
  const record: subcategory = {
    id: newRecordId(ctx, list),
    category_id: (firstGiven(f.category_id, parent) as subcategory['category_id'] | undefined) ?? 1,
    name: textOr(f.name, 'New Subcategory'),
    description: textOr(f.description, ''),
    is_active: 1,
    status: 1,
  }
  return addFirst(ctx, list, record)
}

export function addBrand(ctx: SandboxContext, body: unknown): brand {
  const f = bodyFields(body)
  const list = ownList(ctx.state, 'brands')
  const record: brand = {
    id: newRecordId(ctx, list),
    name: textOr(f.name, 'New Brand'),
    description: textOr(f.description, ''),
    image: textOr(text(f.image), DEFAULT_BRAND_IMAGE),
    status: 'active',
  }
  return addFirst(ctx, list, record)
}

function updateIn<T extends { id: unknown }>(ctx: SandboxContext, list: T[], id: string, change: (record: T) => void): T | null {
  const record = list.find((r) => sameId(r.id, id))
  if (!record) return null
  change(record)
  ctx.save()
  return record
}

/**
 * Products carry their category, subcategory and brand by name as well as by
 * id: a renamed record renames them too, as a server that joins the names
 * would show them.
 */
function renameLinked(ctx: SandboxContext, link: 'category' | 'subcategory' | 'brand', record: { id: unknown; name: unknown }): void {
  if (typeof record.name !== 'string' || record.name === '') return
  for (const p of ownList(ctx.state, 'products')) if (sameId(p[`${link}_id`], record.id)) p[link] = record.name
}

export function updateCategory(ctx: SandboxContext, id: string, body: unknown): category | null {
  return updateIn(ctx, ownList(ctx.state, 'categories'), id, (r) => renameLinked(ctx, 'category', layOver(r, bodyFields(body))))
}

export function updateSubcategory(ctx: SandboxContext, id: string, body: unknown): subcategory | null {
  return updateIn(ctx, ownList(ctx.state, 'subcategories'), id, (r) => renameLinked(ctx, 'subcategory', layOver(r, bodyFields(body))))
}

export function updateBrand(ctx: SandboxContext, id: string, body: unknown): brand | null {
  const f = bodyFields(body)
  return updateIn(ctx, ownList(ctx.state, 'brands'), id, (r) =>
    renameLinked(ctx, 'brand', layOver(r, isMultipart(body) ? { name: textOr(f.name, r.name), description: textOr(f.description, r.description) } : f)),
  )
}

function deleteFrom(ctx: SandboxContext, list: CatalogueList, id: string): true {
  const records = ownList(ctx.state, list) as { id: unknown }[]
  ;(ctx.state as unknown as Record<string, unknown>)[list] = records.filter((r) => !sameId(r.id, id))
  ctx.save()
  return true
}

export const deleteCategory = (ctx: SandboxContext, id: string) => deleteFrom(ctx, 'categories', id)
export const deleteSubcategory = (ctx: SandboxContext, id: string) => deleteFrom(ctx, 'subcategories', id)
export const deleteBrand = (ctx: SandboxContext, id: string) => deleteFrom(ctx, 'brands', id)

function nameIn(records: readonly { id: unknown; name: string }[] | undefined, id: unknown): string | undefined {
  return records?.find((r) => sameId(r.id, id))?.name
}

function alternateBarcodes(value: unknown): product['alternate_barcodes'] {
  return listOf(value) as product['alternate_barcodes']
}

/** A list, or the list in a JSON text; anything else (or invalid JSON) is an empty list. */
function listOf(value: unknown): unknown[] {
  let list = value
  if (typeof value === 'string') {
    try {
      list = JSON.parse(value)
    } catch {
      list = []
    }
  }
  return Array.isArray(list) ? list : []
}

/** The variation matrix of a body, when it carries one: the flag and the two lists. */
function variationFields(f: Record<string, unknown>): Partial<product> {
  const fields: Partial<product> = {}
  const flag = flagValue(firstGiven(f.has_variations, f.hasVariations))
  if (flag !== undefined) fields.has_variations = flag
  // The lists travel as the client posted them.
  if (isGiven(f.attributes)) fields.attributes = listOf(f.attributes) as product['attributes']
  if (isGiven(f.variations)) fields.variations = listOf(f.variations) as product['variations']
  return fields
}

export function addProduct(ctx: SandboxContext, body: unknown): product {
  const f = bodyFields(body)
  const state = ctx.state
  const products = ownList(state, 'products')
  const id = Math.max(0, ...products.map((p) => numberOr(p.id, 0))) + 1
  const categoryId = numberOr(firstGiven(f.category_id, f.categoryId), 1)
  const subcategoryId = numberOr(firstGiven(f.subcategory_id, f.subcategoryId), 1)
  const brandId = numberOr(firstGiven(f.brand_id, f.brandId), 1)
  const cost = numberOr(firstGiven(f.cost_price, f.cost, f.purchasePrice), 0)
  const selling = numberOr(firstGiven(f.selling_price, f.price, f.salePrice), 0)
  const activeFlag = flagValue(f.is_active)
  const record: product = {
    id,
    name: textOr(f.name, `New Product ${id}`),
    sku: textOr(f.sku, `SKU-${id}`),
    barcode: textOr(f.barcode, `89640099${String(id).padStart(4, '0')}`),
    brand_id: brandId,
    brand: nameIn(state.brands, brandId) ?? textOr(text(f.brand), 'Granmoor Foods'),
    category_id: categoryId,
    category: nameIn(state.categories, categoryId) ?? textOr(text(f.category), 'Grains & Staples'),
    subcategory_id: subcategoryId,
    subcategory: nameIn(state.subcategories, subcategoryId) ?? textOr(text(f.subcategory), 'Basmati Rice'),
    unit: textOr(f.unit, 'pcs'),
    allow_fractional: flagValue(firstGiven(f.allow_fractional, f.allowFractional)) ?? false,
    cost_price: cost,
    selling_price: selling,
    wholesale_price: numberOr(firstGiven(f.wholesale_price, f.wholesalePrice), roundMoney((cost + selling) / 2, 0)),
    stock: numberOr(firstGiven(f.stock, f.quantity), 0),
    min_stock: numberOr(firstGiven(f.min_stock, f.minStock), 10),
    image: textOr(text(f.image), DEFAULT_PRODUCT_IMAGE),
    description: textOr(f.description, ''),
    is_active: activeFlag !== undefined ? (activeFlag ? 1 : 0) : flagValue(f.active) === false ? 0 : 1,
    alternate_barcodes: alternateBarcodes(firstGiven(f.alternate_barcodes, f.alternateBarcodes)),
    ...variationFields(f),
  }
  products.unshift(record)
  if (ctx.mode === 'multi') state.branch_inventories.push(...rowsForNewProduct(record, state.branches))
  ctx.save()
  return record
}

export function updateProduct(ctx: SandboxContext, id: string, body: unknown): product | null {
  const f = bodyFields(body)
  const products = ownList(ctx.state, 'products')
  const index = products.findIndex((p) => sameId(p.id, id))
  if (index < 0) return null
  const copy: product = { ...products[index] }
  const has = (key: string) => isGiven(f[key])
  const number = (...keys: string[]) => numberOr(firstGiven(...keys.map((k) => f[k])), 0)
  for (const key of ['name', 'sku', 'barcode', 'unit', 'description'] as const) if (has(key)) copy[key] = String(f[key])
  if (has('cost_price') || has('cost')) copy.cost_price = number('cost_price', 'cost')
  if (has('selling_price') || has('price')) copy.selling_price = number('selling_price', 'price')
  if (has('wholesale_price') || has('wholesalePrice')) copy.wholesale_price = number('wholesale_price', 'wholesalePrice')
  // A stock figure sent for one branch of the chain is that branch's count.
  const branchId = scopedBranchId(ctx)
  if (has('stock') && branchId === null) copy.stock = number('stock')
  if (has('min_stock') || has('minStock')) copy.min_stock = number('min_stock', 'minStock')
  if (typeof f.image === 'string') copy.image = f.image
  const active = flagValue(f.is_active) ?? flagValue(f.active)
  if (active !== undefined) copy.is_active = active ? 1 : 0
  // What the product form changes besides the fields above, so that a reload shows what was saved.
  const links = [
    ['category_id', 'category', readList(ctx.state, 'categories')],
    ['subcategory_id', 'subcategory', readList(ctx.state, 'subcategories')],
    ['brand_id', 'brand', readList(ctx.state, 'brands')],
  ] as const
  for (const [key, name, records] of links) {
    if (!has(key)) continue
    copy[key] = number(key)
    copy[name] = nameIn(records, copy[key]) ?? copy[name]
  }
  const fractional = flagValue(firstGiven(f.allow_fractional, f.allowFractional))
  if (fractional !== undefined) copy.allow_fractional = fractional
  if (has('sale_unit')) copy.sale_unit = String(f.sale_unit)
  if (has('conversion_factor')) copy.conversion_factor = number('conversion_factor')
  const alternates = firstGiven(f.alternate_barcodes, f.alternateBarcodes)
  if (alternates !== undefined) copy.alternate_barcodes = alternateBarcodes(alternates)
  Object.assign(copy, variationFields(f))
  products[index] = copy
  if (has('stock') && branchId !== null) setBranchQuantity(ctx, copy, branchId, number('stock'))
  if (ctx.mode === 'multi') {
    for (const row of ctx.state.branch_inventories) {
      if (sameId(row.product_id, copy.id)) row.valuation = roundMoney(row.quantity_on_hand * copy.cost_price, 2)
    }
  }
  ctx.save()
  return branchId === null ? copy : productsAtBranch([copy], ctx.state.branch_inventories, branchId)[0]
}

export function deleteProduct(ctx: SandboxContext, id: string): true {
  const state = ctx.state
  state.products = ownList(state, 'products').filter((p) => !sameId(p.id, id))
  if (state.branch_inventories.length > 0) state.branch_inventories = state.branch_inventories.filter((r) => !sameId(r.product_id, id))
  ctx.save()
  return true
}
