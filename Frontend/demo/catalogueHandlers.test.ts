import { describe, expect, it } from 'vitest'
import { at, testSandbox } from './sandbox.testkit'
import type { product } from './records'

const NOW = at(2026, 11, 15, 12, 30)

function form(fields: Record<string, string>, file = false): FormData {
  const body = new FormData()
  for (const [name, value] of Object.entries(fields)) body.append(name, value)
  if (file) body.append('image', new Blob(['x'], { type: 'image/png' }), 'photo.png')
  return body
}

describe('products', () => {
  it('are added with the next id and the defaults the form leaves out', async () => {
    const s = testSandbox('single', NOW)
    const reply = await s.request('post', '/products', form({ name: '', category_id: '3', cost_price: '101', selling_price: '150' }, true))
    expect(reply.status).toBe(201)
    expect(reply.data.message).toBe('Product added successfully')
    expect(reply.data.data).toEqual({
      id: 45, name: 'New Product 45', sku: 'SKU-45', barcode: '896400990045',
      brand_id: 1, brand: 'Granmoor Foods', category_id: 3, category: 'Beverages & Refreshments', subcategory_id: 1, subcategory: 'Basmati Rice',
      unit: 'pcs', allow_fractional: false, cost_price: 101, selling_price: 150, wholesale_price: 126, stock: 0, min_stock: 10,
      image: '/demo/products/prod_01.svg', description: '', is_active: 1, alternate_barcodes: [],
    })
    expect(s.state().products[0].id).toBe(45)
  })

  it('read the alternative keys of a JSON body and the flags as 1/0 texts', async () => {
    const s = testSandbox('single', NOW)
    const { data } = await s.request('post', '/products', {
      name: 'Loose Sugar', categoryId: 2, brandId: 9, brand: 'Local Mill', cost: '90', price: 120, wholesalePrice: 110,
      quantity: 12.5, minStock: 4, allowFractional: '1', active: false, alternateBarcodes: '[{"barcode":"111","multiplier":5}]',
    })
    expect(data.data).toMatchObject({
      id: 45, category: 'Flours & Baking', brand: 'Local Mill', cost_price: 90, selling_price: 120, wholesale_price: 110,
      stock: 12.5, min_stock: 4, allow_fractional: true, is_active: 0, alternate_barcodes: [{ barcode: '111', multiplier: 5 }],
    })
  })

  it('are changed field by field; a form field is_active "0" deactivates, a new link id brings its name', async () => {
    const s = testSandbox('single', NOW)
    const { data } = await s.request('put', '/products/5', form({ is_active: '0', price: '1900', category_id: '2' }))
    expect(data).toMatchObject({ message: 'Product updated successfully', data: { id: 5, is_active: 0, selling_price: 1900, category_id: 2, category: 'Flours & Baking', stock: 35 } })
    expect((await s.request('post', '/products/5', { active: true })).data.data.is_active).toBe(1)
    expect((await s.request('put', '/products/999', { name: 'x' })).data).toEqual({ data: null, message: 'Product updated successfully' })
  })

  it('keep what the product form saves: packs, loose selling and the variation matrix, on add and on change', async () => {
    const s = testSandbox('single', NOW)
    const attributes = [{ name: 'Size', values: ['S', 'M'] }]
    const variations = [{ sku: 'TEE-S', attributes: { Size: 'S' }, price: 900, stock: 10 }]
    const added = (await s.request('post', '/products', form({
      name: 'Tee', barcode: 'TEE-1', has_variations: '1', attributes: JSON.stringify(attributes), variations: JSON.stringify(variations),
    }))).data.data
    expect(added).toMatchObject({ barcode: 'TEE-1', has_variations: true, attributes, variations })
    const changed = (await s.request('post', '/products/45', form({
      _method: 'PUT', alternate_barcodes: '["CTN-9"]', allow_fractional: '1', sale_unit: 'kg', conversion_factor: '0.5',
      has_variations: '0', attributes: '[]', variations: '[]', brand_id: '3',
    }))).data.data
    expect(changed).toMatchObject({
      alternate_barcodes: ['CTN-9'], allow_fractional: true, sale_unit: 'kg', conversion_factor: 0.5,
      has_variations: false, attributes: [], variations: [], brand_id: 3, brand: 'Ovanti Dairy & Oils',
    })
    // A link id the document does not know keeps the name the product had.
    expect((await s.request('put', '/products/45', { category_id: 99 })).data.data).toMatchObject({ category_id: 99, category: 'Grains & Staples' })
  })

  it('of the multi-branch demo are split over the branches when added and revalued when their cost changes', async () => {
    const s = testSandbox('multi', NOW)
    await s.request('post', '/products', { name: 'Rusk', stock: 100, min_stock: 10, cost_price: 50, selling_price: 70 })
    const rows = () => s.state().branch_inventories.filter((r) => r.product_id === 45)
    expect(rows().map((r) => [r.id, r.branch_name, r.quantity_on_hand, r.minimum_stock, r.reorder_level, r.valuation])).toEqual([
      ['bi_45_1', 'Velmora Main Store', 60, 6, 9, 3000],
      ['bi_45_2', 'Tarsel Express', 25, 3, 4, 1250],
      ['bi_45_3', 'Quennet Outlet', 15, 2, 2, 750],
    ])
    await s.request('put', '/products/45', { cost: 40, stock: 7 })
    expect(rows().map((r) => [r.quantity_on_hand, r.valuation])).toEqual([[60, 2400], [25, 1000], [15, 600]])
    expect((await s.request('delete', '/products/45')).data).toEqual({ message: 'Product deleted successfully' })
    expect(rows()).toEqual([])
    expect(s.state().products.some((p) => p.id === 45)).toBe(false)
  })

  it('are listed in full, also for GET /products/7', async () => {
    const s = testSandbox('single', NOW)
    const list = (await s.request('get', '/products/7')).data as product[]
    expect(list).toHaveLength(44)
  })
})

describe('categories, subcategories and brands', () => {
  it('are added first in their list with the moment as id, never twice the same id', async () => {
    const s = testSandbox('single', NOW)
    const first = await s.request('post', '/categories', { name: 'Frozen Foods' })
    const second = await s.request('post', '/categories/3', { description: 'no name' })
    expect([first.status, first.data.message]).toEqual([201, 'Category added successfully'])
    expect(first.data.data).toEqual({ id: NOW.getTime(), name: 'Frozen Foods', description: '', image: '', is_active: 1, status: 1 })
    expect(second.data.data).toMatchObject({ id: NOW.getTime() + 1, name: 'New Category' })
    expect(s.state().categories.slice(0, 2).map((c) => c.id)).toEqual([NOW.getTime() + 1, NOW.getTime()])
    const sub = await s.request('post', '/subcategories', { name: 'Ice Cream', category: { id: 9 } })
    expect(sub.data.data).toMatchObject({ category_id: 9, name: 'Ice Cream' })
  })

  it('are changed by laying the body over the record; an unknown id answers null', async () => {
    const s = testSandbox('single', NOW)
    expect((await s.request('put', '/categories/2', { name: 'Flour', code: 'F' })).data.data).toMatchObject({ id: 2, name: 'Flour', code: 'F', is_active: 1 })
    expect((await s.request('put', '/categories/77', { name: 'x' })).data).toEqual({ data: null, message: 'Category updated successfully' })
    expect((await s.request('put', '/subcategories/16', { name: 'Cleaners' })).data.data.name).toBe('Cleaners')
  })

  it.each([
    ['categories', '/categories/3', 'category', 'Beverages & Drinks', (p: product) => p.category_id === 3],
    ['subcategories', '/subcategories/5', 'subcategory', 'Tea & Kahwa', (p: product) => p.subcategory_id === 5],
    ['brands', '/brands/2', 'brand', 'Pelaro', (p: product) => p.brand_id === 2],
  ] as const)('renamed %s rename the products linked to them, and only those', async (_list, path, field, name, linked) => {
    const s = testSandbox('single', NOW)
    const before = s.state().products.filter((p) => !linked(p)).map((p) => p[field])
    await s.request('put', path, { name })
    const products = s.state().products
    expect(new Set(products.filter(linked).map((p) => p[field]))).toEqual(new Set([name]))
    expect(products.filter((p) => !linked(p)).map((p) => p[field])).toEqual(before)
  })

  it('deleted leave the products and subcategories that name them', async () => {
    const s = testSandbox('single', NOW)
    expect((await s.request('delete', '/categories/2')).data).toEqual({ message: 'Category deleted successfully' })
    const state = s.state()
    expect(state.categories.map((c) => c.id)).not.toContain(2)
    expect(state.subcategories.filter((c) => c.category_id === 2)).toHaveLength(2)
    expect(state.products.filter((p) => p.category_id === 2)).toHaveLength(6)
  })

  it('a brand added is answered as the record itself, and neither adding nor deleting one rebuilds the business', async () => {
    const s = testSandbox('single', NOW)
    await s.request('post', '/sales', { payment_method: 'Cash', items: [{ product_id: 11, quantity: 1 }] })
    const added = await s.request('post', '/brands', form({ name: 'Zest', description: '' }, true))
    expect([added.status, added.statusText]).toEqual([201, 'OK'])
    expect(added.data).toEqual({ id: NOW.getTime(), name: 'Zest', description: '', image: '/demo/brands/brand_new.svg', status: 'active' })
    expect((await s.request('get', '/brands')).data).toHaveLength(5)
    await s.request('delete', '/brands/1')
    await s.request('delete', '/brands/2')
    expect((await s.request('get', '/brands')).data).toHaveLength(3)
    expect(s.state().products.find((p) => p.id === 11)!.stock).toBe(149)
  })

  it('a brand changed by a form takes only its name and description', async () => {
    const s = testSandbox('single', NOW)
    const { data } = await s.request('put', '/brands/2', form({ name: 'Pelaro', description: '', code: 'XX' }))
    expect(data.data).toMatchObject({ id: 2, name: 'Pelaro', code: 'PT', description: expect.stringContaining('Heritage') })
    expect((await s.request('put', '/brands/3', { code: 'OD' })).data.data.code).toBe('OD')
  })
})
