// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { seedBarcodeAliases, seedBrands, seedCategories, seedProductFamilies, seedProducts, seedSubcategories } from './catalogue'
import { seedCustomers, seedSuppliers } from './people'
import { demoManifest } from './manifest'

describe('seed catalogue', () => {
  it('holds the counts the templates announce', () => {
    const summary = demoManifest.templates.single_store.catalog_summary
    expect([seedBrands, seedCategories, seedSubcategories, seedProductFamilies, seedProducts, seedBarcodeAliases].map((l) => l.length)).toEqual([4, 8, 16, 32, 44, 8])
    expect(summary).toMatchObject({ total_brands: 4, total_categories: 8, total_subcategories: 16, total_product_families: 32, total_products: 44, total_barcode_aliases: 8 })
    expect(summary.categories[2]).toBe('Beverages & Refreshments')
    expect(summary.brands).toEqual(['Granmoor Foods', 'Pelaro Tea & Spices', 'Ovanti Dairy & Oils', 'Brixel & Care'])
  })

  it('gives every product the brand, category and subcategory of its family, by id and by name', () => {
    for (const p of seedProducts) {
      const family = seedProductFamilies.find((f) => f.id === p.family_id)!
      expect([p.brand_id, p.category_id, p.subcategory_id], p.name).toEqual([family.brand_id, family.category_id, family.subcategory_id])
      expect(p.brand).toBe(seedBrands.find((b) => b.id === p.brand_id)!.name)
      expect(p.category).toBe(seedCategories.find((c) => c.id === p.category_id)!.name)
      expect(p.subcategory).toBe(seedSubcategories.find((s) => s.id === p.subcategory_id)!.name)
      expect(seedSubcategories.find((s) => s.id === p.subcategory_id)!.category_id).toBe(p.category_id)
    }
  })

  it('writes SKUs and barcodes by the rule: brand code, family letters, 12-digit barcodes', () => {
    for (const p of seedProducts) {
      const family = seedProductFamilies.find((f) => f.id === p.family_id)!
      const brandCode = seedBrands.find((b) => b.id === p.brand_id)!.code
      expect(family.code).toBe(`FAM-${brandCode}-${p.sku.split('-')[1]}`)
      expect(p.sku.startsWith(`${brandCode}-`)).toBe(true)
      expect(p.barcode).toMatch(new RegExp(`^896400${p.brand_id}\\d{5}$`))
    }
    expect(new Set(seedProducts.map((p) => p.barcode)).size).toBe(44)
    expect(new Set(seedProducts.map((p) => p.sku)).size).toBe(44)
  })

  it('orders a product record like the wire record', () => {
    expect(Object.keys(seedProducts[0])).toEqual([
      'id', 'family_id', 'name', 'sku', 'barcode', 'brand_id', 'brand', 'category_id', 'category', 'subcategory_id', 'subcategory',
      'unit', 'allow_fractional', 'cost_price', 'selling_price', 'wholesale_price', 'stock', 'min_stock', 'image', 'description',
      'is_active', 'alternate_barcodes',
    ])
  })

  it.each([
    [1, 1, 'Granmoor Super Basmati Rice 1 kg', 340, 410, 120, '/demo/products/prod_01.webp'],
    [14, 9, 'Pelaro Gold Danedar Tea 450g', 680, 780, 85, '/demo/products/prod_14.webp'],
    [19, 21, 'Pelaro Special Bombay Biryani Masala 50g', 100, 130, 140, '/demo/products/prod_31.webp'],
    [23, 13, 'Ovanti Pure UHT Full Cream Milk 1 Litre', 235, 270, 220, '/demo/products/prod_19.webp'],
    [34, 20, 'Ovanti SunPure Refined Sunflower Oil 5 Litre Bottle', 2400, 2700, 32, '/demo/products/prod_30.webp'],
    [44, 32, 'Brixel Citrus Floor Disinfectant 1 Litre', 290, 360, 85, '/demo/products/prod_44.webp'],
  ])('product %i is family %i, %s at cost %i and price %i with stock %i and image %s', (id, family, name, cost, price, stock, image) => {
    expect(seedProducts.find((p) => p.id === id)).toMatchObject({ family_id: family, name, cost_price: cost, selling_price: price, stock, image })
  })

  it('files product 19 under spices although its id lies among the beverages', () => {
    expect(seedProducts.find((p) => p.id === 19)).toMatchObject({ category_id: 6, subcategory_id: 11, category: 'Spices & Seasonings' })
  })

  it('lists the eight pack barcodes in product order, as on the products', () => {
    expect(seedBarcodeAliases.map((a) => a.product_id)).toEqual([1, 8, 14, 19, 23, 28, 35, 43])
    expect(seedProducts.find((p) => p.id === 14)!.alternate_barcodes).toEqual([
      { barcode: '896400200198', barcode_type: 'ALTERNATE', multiplier: 24, label: 'Master Carton (24x450g)' },
    ])
    for (const alias of seedBarcodeAliases) {
      expect(seedProducts.find((p) => p.id === alias.product_id)!.alternate_barcodes).toEqual([
        { barcode: alias.barcode, barcode_type: 'ALTERNATE', multiplier: alias.multiplier, label: alias.label },
      ])
    }
    expect(seedProducts.filter((p) => p.alternate_barcodes.length > 0)).toHaveLength(8)
  })

  it('adds the balances up to the templates’ receivables and payables', () => {
    const receivables = seedCustomers.reduce((sum, c) => sum + c.current_balance, 0)
    const payables = seedSuppliers.reduce((sum, s) => sum + s.current_balance, 0)
    expect(receivables).toBe(12400)
    expect(payables).toBe(105000)
    for (const template of Object.values(demoManifest.templates)) {
      expect([template.initial_total_receivables, template.initial_total_payables]).toEqual([receivables, payables])
    }
    expect(seedCustomers.map((c) => [c.id, c.credit_limit, c.opening_balance, c.total_purchases])).toEqual([
      [1, 25000, 3500, 48500], [2, 40000, 5200, 89000], [3, 20000, 2100, 32400], [4, 15000, 1600, 27800],
    ])
    for (const person of [...seedCustomers, ...seedSuppliers]) expect(person.phone).toMatch(/^03\d{9}$/)
  })

  it('splits the untripled seed stock over the three template branches', () => {
    const rows = demoManifest.templates.multi_store.branch_inventories
    expect(rows).toHaveLength(132)
    for (const p of seedProducts) {
      const own = rows.filter((r) => r.product_id === p.id)
      expect(own.map((r) => r.branch_id)).toEqual([1, 2, 3])
      expect(own.reduce((sum, r) => sum + r.quantity_on_hand, 0)).toBeCloseTo(p.stock, 6)
    }
    expect(demoManifest.templates.multi_store.branches.map((b) => [b.id, b.name, b.code, b.is_primary, b.cash_drawer_balance])).toEqual([
      [1, 'Velmora Main Store', 'BR-01', true, 15000],
      [2, 'Tarsel Express', 'BR-02', false, 8000],
      [3, 'Quennet Outlet', 'BR-03', false, 6500],
    ])
  })

  it('cannot be changed by a handler by accident', () => {
    expect(() => {
      ;(seedProducts[0] as { stock: number }).stock = 0
    }).toThrow(TypeError)
    expect(Object.isFrozen(demoManifest.templates.multi_store.in_transit_transfers[0].items[0])).toBe(true)
  })
})
