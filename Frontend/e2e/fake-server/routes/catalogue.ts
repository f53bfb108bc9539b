import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import { parseMultipartFiles } from '../multipart'

/**
 * Products, categories, subcategories and brands, per business, as the
 * server keeps them: lists answered as bare lists, product writes as
 * multipart forms (an update is a POST with `_method` "PUT"), validation
 * failures in the `errors` shape. A product's SKU and barcode are unique in
 * its business. An uploaded picture (a product's or a brand's `image` file)
 * must be an image of at most 5 MB; the fake keeps it inline as a data
 * address, where the real server would store it and answer its path.
 */

type Row = Record<string, unknown> & { id: number; business_id: number | null }

const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const rows = (db: FakeDb, name: string): Row[] => {
  if (!Array.isArray(db[name])) db[name] = []
  return db[name] as Row[]
}
const own = (req: FakeRequest) => (row: Row) => (row.business_id ?? null) === businessOf(req)
const nextId = (list: Row[]) => list.reduce((max, row) => Math.max(max, row.id), 0) + 1
const invalid = (errors: Record<string, string[]>): FakeReply => ({ status: 422, body: { message: Object.values(errors)[0][0], errors } })
const notFound = (what: string): FakeReply => ({ status: 404, body: { message: `${what} not found.` } })

function numberOr(value: unknown, fallback: number | null): number | null {
  const n = Number(value)
  return value === undefined || value === null || value === '' || !Number.isFinite(n) ? fallback : n
}

function parsedList(value: unknown): unknown[] {
  if (Array.isArray(value)) return value
  try {
    const parsed = JSON.parse(String(value ?? '[]'))
    return Array.isArray(parsed) ? parsed : []
  } catch {
    return []
  }
}

const MAX_UPLOAD_BYTES = 5 * 1024 * 1024

/** The uploaded `image` file of a multipart request as a data address; a refusal when it is no image or too big; null without one. */
function uploadedImage(req: FakeRequest): string | FakeReply | null {
  const file = parseMultipartFiles(req.rawBody, String(req.headers['content-type'] ?? '')).find((f) => f.field === 'image')
  if (!file) return null
  if (!file.contentType.startsWith('image/')) return invalid({ image: ['The image must be an image.'] })
  if (file.bytes.length > MAX_UPLOAD_BYTES) return invalid({ image: ['The image may not be greater than 5120 kilobytes.'] })
  return `data:${file.contentType};base64,${file.bytes.toString('base64')}`
}

/** The body of a write with its uploaded picture in `image`, or the refusal of the picture. */
function bodyWithUpload(req: FakeRequest): { body: Record<string, unknown>; refusal?: undefined } | { body?: undefined; refusal: FakeReply } {
  const body = { ...((req.body ?? {}) as Record<string, unknown>) }
  const upload = uploadedImage(req)
  if (upload !== null && typeof upload === 'object') return { refusal: upload }
  if (upload !== null) body.image = upload
  return { body }
}

/** A SKU or barcode already used by another product of the business. */
function takenCode(req: FakeRequest, db: FakeDb, body: Record<string, unknown>, self: Row | null): FakeReply | null {
  const others = rows(db, 'products').filter((p) => own(req)(p) && p !== self)
  const normal = (value: unknown) => String(value ?? '').trim().toLowerCase()
  for (const field of ['sku', 'barcode'] as const) {
    const code = normal(body[field])
    if (code && others.some((p) => normal(p[field]) === code)) return invalid({ [field]: [`The ${field} has already been taken.`] })
  }
  return null
}

/** Lays the fields of a product form over a product record. */
function applyProductFields(req: FakeRequest, db: FakeDb, product: Row, body: Record<string, unknown>): void {
  const lookup = (collection: string, id: unknown, name: unknown) => {
    const list = rows(db, collection).filter(own(req))
    return list.find((r) => id !== undefined && String(r.id) === String(id)) ?? list.find((r) => name !== undefined && r.name === name)
  }
  const text = ['name', 'sku', 'barcode', 'description', 'unit', 'sale_unit', 'image', 'image_url', 'expected_sell_date'] as const
  for (const field of text) if (body[field] !== undefined) product[field === 'image_url' ? 'image' : field] = String(body[field])
  const numbers = ['cost_price', 'selling_price', 'wholesale_price', 'stock', 'min_stock', 'max_stock', 'conversion_factor'] as const
  for (const field of numbers) if (body[field] !== undefined) product[field] = numberOr(body[field], null)
  for (const flag of ['is_active', 'allow_fractional'] as const) {
    if (body[flag] !== undefined) product[flag] = String(body[flag]) === '1' || body[flag] === true ? 1 : 0
  }
  if (typeof body.image_base64 === 'string' && body.image_base64.startsWith('data:image/')) product.image = body.image_base64
  if (body.alternate_barcodes !== undefined) product.alternate_barcodes = parsedList(body.alternate_barcodes)
  if (body.has_variations !== undefined) product.has_variations = String(body.has_variations) === '1' || body.has_variations === true ? 1 : 0
  for (const list of ['attributes', 'variations'] as const) if (body[list] !== undefined) product[list] = parsedList(body[list])
  const category = lookup('categories', body.category_id, body.category)
  if (category || body.category !== undefined) {
    product.category_id = category?.id ?? null
    product.category = category ? { id: category.id, name: category.name } : body.category
  }
  for (const [field, collection] of [['brand', 'brands'], ['subcategory', 'subcategories']] as const) {
    const found = lookup(collection, body[`${field}_id`], body[field])
    if (found || body[field] !== undefined) {
      product[`${field}_id`] = found?.id ?? null
      product[field] = found ? { id: found.id, name: found.name } : body[field]
    }
  }
}

function createProduct(req: FakeRequest, db: FakeDb): FakeReply {
  const { body, refusal } = bodyWithUpload(req)
  if (refusal) return refusal
  if (!String(body.name ?? '').trim()) return invalid({ name: ['The name field is required.'] })
  const taken = takenCode(req, db, body, null)
  if (taken) return taken
  const list = rows(db, 'products')
  const product: Row = { id: nextId(list), business_id: businessOf(req), is_active: 1, stock: 0, unit: 'pcs' }
  applyProductFields(req, db, product, body)
  list.push(product)
  return { status: 201, body: { data: product, message: 'Product created.' } }
}

function updateProduct(req: FakeRequest, db: FakeDb): FakeReply {
  const { body, refusal } = bodyWithUpload(req)
  if (refusal) return refusal
  if (body._method !== 'PUT') return { status: 405, body: { message: 'Use _method PUT to update a product.' } }
  const product = rows(db, 'products').find((p) => String(p.id) === req.params.id && own(req)(p))
  if (!product) return notFound('Product')
  if (body.name !== undefined && !String(body.name).trim()) return invalid({ name: ['The name field is required.'] })
  const taken = takenCode(req, db, body, product)
  if (taken) return taken
  applyProductFields(req, db, product, body)
  return { body: { data: product, message: 'Product updated.' } }
}

/** List, create, update and delete of one of the small named lists. */
function namedList(collection: string, base: string, noun: string, fields: string[]): FakeRoute[] {
  const find = (req: FakeRequest, db: FakeDb) => rows(db, collection).find((r) => String(r.id) === req.params.id && own(req)(r))
  const pick = (body: Record<string, unknown>) =>
    Object.fromEntries(fields.filter((f) => body[f] !== undefined).map((f) => [f, body[f]]))
  return [
    { method: 'GET', path: base, handler: (req, db) => ({ body: rows(db, collection).filter(own(req)) }) },
    {
      method: 'POST',
      path: base,
      handler: (req, db) => {
        const { body, refusal } = bodyWithUpload(req)
        if (refusal) return refusal
        if (!String(body.name ?? '').trim()) return invalid({ name: ['The name field is required.'] })
        const list = rows(db, collection)
        if (list.some((r) => own(req)(r) && r.name === body.name)) return invalid({ name: [`The ${noun.toLowerCase()} name has already been taken.`] })
        const record: Row = { id: nextId(list), business_id: businessOf(req), status: 'active', ...pick(body) }
        list.push(record)
        return { status: 201, body: { data: record, message: `${noun} created.` } }
      },
    },
    {
      method: 'PUT',
      path: `${base}/:id`,
      handler: (req, db) => {
        const record = find(req, db)
        if (!record) return notFound(noun)
        const { body, refusal } = bodyWithUpload(req)
        if (refusal) return refusal
        if (body.name !== undefined && !String(body.name).trim()) return invalid({ name: ['The name field is required.'] })
        const list = rows(db, collection)
        if (list.some((r) => r !== record && own(req)(r) && body.name !== undefined && r.name === body.name)) {
          return invalid({ name: [`The ${noun.toLowerCase()} name has already been taken.`] })
        }
        Object.assign(record, pick(body))
        return { body: { data: record, message: `${noun} updated.` } }
      },
    },
    {
      method: 'DELETE',
      path: `${base}/:id`,
      handler: (req, db) => {
        const record = find(req, db)
        if (!record) return notFound(noun)
        db[collection] = rows(db, collection).filter((r) => r !== record)
        return { body: { message: `${noun} deleted.` } }
      },
    },
  ]
}

/** A product as listed: its category, subcategory and brand joined by id, so a renamed record shows its new name. */
function listedProduct(req: FakeRequest, db: FakeDb) {
  const joined = (collection: string) => new Map(rows(db, collection).filter(own(req)).map((r) => [String(r.id), r]))
  const links = [['category', joined('categories')], ['subcategory', joined('subcategories')], ['brand', joined('brands')]] as const
  return (product: Row): Row => {
    const listed: Row = { ...product }
    for (const [field, records] of links) {
      const record = records.get(String(product[`${field}_id`] ?? ''))
      if (record) listed[field] = { id: record.id, name: record.name }
    }
    return listed
  }
}

export const catalogueRoutes: FakeRoute[] = [
  { method: 'GET', path: '/products', handler: (req, db) => ({ body: rows(db, 'products').filter(own(req)).map(listedProduct(req, db)) }) },
  { method: 'POST', path: '/products', handler: createProduct },
  { method: 'POST', path: '/products/:id', handler: updateProduct },
  {
    method: 'DELETE',
    path: '/products/:id',
    handler: (req, db) => {
      const before = rows(db, 'products').length
      db.products = rows(db, 'products').filter((p) => !(String(p.id) === req.params.id && own(req)(p)))
      return rows(db, 'products').length < before ? { body: { message: 'Product deleted.' } } : notFound('Product')
    },
  },
  ...namedList('categories', '/categories', 'Category', ['name', 'code', 'description', 'image', 'is_active', 'status']),
  ...namedList('subcategories', '/subcategories', 'Subcategory', ['name', 'category_id', 'code', 'description', 'is_active', 'status']),
  ...namedList('brands', '/brands', 'Brand', ['name', 'code', 'description', 'image', 'status']),
]

/**
 * A small shop's catalogue for counter tests (Marlune Mart, business 7):
 * categories, plain products with the bundled demo pictures, a product sold
 * by weight, one with a wholesale price, one with size and pack variations
 * and an inactive one. Tests put it into `db` themselves.
 */
export function counterCatalogue(businessId = 7): { categories: Row[]; products: Row[] } {
  const categories: Row[] = [
    [1, 'Grocery'],
    [2, 'Beverages'],
    [3, 'Snacks'],
    [4, 'Household'],
  ].map(([id, name]) => ({ id: id as number, business_id: businessId, name, status: 'active', is_active: 1 }))
  const plain: [number, string, number, number, number, number, number][] = [
    // id, name, category, price, cost, stock, picture
    [1, 'Super Basmati Rice 5 kg', 1, 2450, 2100, 40, 2],
    [2, 'Gold Danedar Tea 900g', 2, 1390, 1180, 60, 15],
    [3, 'Chakki Whole Wheat Atta 10 kg', 1, 1650, 1480, 25, 9],
    [4, 'Refined White Sugar 1 kg', 1, 165, 150, 120, 11],
    [5, 'UHT Full Cream Milk 1 Litre', 2, 290, 255, 80, 19],
    [6, 'Rooh-e-Sharbat Syrup 800ml', 2, 520, 430, 4, 17],
    [7, 'Canola Cooking Oil 1 Litre Pouch', 1, 560, 505, 50, 27],
    [8, 'Hazelnut & Cocoa Spread 350g', 3, 650, 520, 15, 23],
    [9, 'Bombay Biryani Masala 50g', 3, 130, 100, 200, 31],
    [10, 'Ultra White Washing Powder 1 kg', 4, 480, 410, 35, 40],
    [11, 'Lemon Dishwash Liquid 500ml', 4, 330, 270, 3, 43],
    [12, 'Silky Shine Shampoo 360ml', 4, 899.5, 720, 18, 39],
  ]
  const categoryOf = (id: number) => categories.find((c) => c.id === id)!
  const products: Row[] = plain.map(([id, name, category, price, cost, stock, picture]) => ({
    id,
    business_id: businessId,
    name,
    sku: `MM-${String(id).padStart(4, '0')}`,
    barcode: String(8964000100000 + id),
    category_id: category,
    category: { id: category, name: categoryOf(category).name },
    selling_price: price,
    cost_price: cost,
    stock,
    min_stock: 5,
    unit: 'pcs',
    is_active: 1,
    image: `/demo/products/prod_${String(picture).padStart(2, '0')}.webp`,
    alternate_barcodes: id === 2 ? [{ barcode: '28964000100002', barcode_type: 'CARTON', multiplier: 12, label: 'Carton (12 packs)' }] : [],
  }))
  products.push(
    {
      id: 13, business_id: businessId, name: 'Premium Dal Chana (loose)', sku: 'MM-0013', barcode: '8964000100013',
      category_id: 1, category: { id: 1, name: 'Grocery' }, selling_price: 380, cost_price: 330, stock: 75.5, min_stock: 5,
      unit: 'kg', sale_unit: 'kg', allow_fractional: 1, is_active: 1, image: '/demo/products/prod_06.webp',
    },
    {
      id: 14, business_id: businessId, name: 'Mango Nectar Juice 1 Litre', sku: 'MM-0014', barcode: '8964000100014',
      category_id: 2, category: { id: 2, name: 'Beverages' }, selling_price: 120, cost_price: 85, wholesale_price: 100,
      stock: 300, min_stock: 24, unit: 'pcs', is_active: 1, image: '/demo/products/prod_18.webp',
    },
    {
      id: 15, business_id: businessId, name: 'Pure Desi Cow Ghee', sku: 'MM-0015', barcode: '8964000100015',
      category_id: 1, category: { id: 1, name: 'Grocery' }, selling_price: 1200, cost_price: 1000, stock: 30, min_stock: 3,
      unit: 'pcs', is_active: 1, has_variations: 1, image: '/demo/products/prod_26.webp',
      attributes: [
        { name: 'Size', values: ['500 g', '1 kg', '2.5 kg'] },
        { name: 'Pack', values: ['Tin', 'Pouch'] },
      ],
      variations: [
        { sku: 'MM-0015-1K-TN', attributes: { Size: '1 kg', Pack: 'Tin' }, price: 2400, stock: 6 },
        { sku: 'MM-0015-1K-PC', attributes: { Size: '1 kg', Pack: 'Pouch' }, price: 2300, stock: 0 },
        { sku: 'MM-0015-500-PC', attributes: { Size: '500 g', Pack: 'Pouch' }, price: 1200, stock: 4 },
        { sku: 'MM-0015-2K-TN', attributes: { Size: '2.5 kg', Pack: 'Tin' }, price: 5800, stock: 2 },
      ],
    },
    {
      id: 16, business_id: businessId, name: 'Floral Glow Beauty Soap (old stock)', sku: 'MM-0016', barcode: '8964000100016',
      category_id: 4, category: { id: 4, name: 'Household' }, selling_price: 90, cost_price: 60, stock: 10, min_stock: 1,
      unit: 'pcs', is_active: 0, image: '/demo/products/prod_35.webp',
    },
  )
  return { categories, products }
}
