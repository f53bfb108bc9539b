import type { product } from '@/retail/types'

/** A catalogue product in client form with only what a test names. */
export function productOf(fields: Partial<product> & { id: number | string }): product {
  return {
    name: `Item ${fields.id}`,
    category: '',
    subcategory: '',
    brand: '',
    sku: `S${fields.id}`,
    barcode: '',
    alternateBarcodes: [],
    allowFractional: false,
    saleUnit: null,
    conversionFactor: 1,
    wholesalePrice: null,
    cost: 0,
    price: 100,
    stock: 10,
    minStock: 0,
    unit: 'pcs',
    description: '',
    active: true,
    image: '',
    attributes: [],
    variations: [],
    hasVariations: false,
    ...fields,
  }
}

/** Shirt sizes and colours: M Navy (6 left), L Navy (none left), L White, XL White. */
export const shirt = productOf({
  id: 15,
  name: 'Polo Shirt',
  sku: 'POLO',
  price: 1800,
  stock: 30,
  hasVariations: true,
  attributes: [
    { name: 'Size', values: ['M', 'L', 'XL', 'XXL'] },
    { name: 'Colour', values: ['Navy', 'White'] },
  ],
  variations: [
    { sku: 'POLO-M-NV', attributes: { Size: 'M', Colour: 'Navy' }, price: 1800, stock: 6 },
    { sku: 'POLO-L-NV', attributes: { Size: 'L', Colour: 'Navy' }, price: 1800, stock: 0 },
    { sku: 'POLO-L-WH', attributes: { Size: 'L', Colour: 'White' }, price: 1850, stock: 4 },
    { sku: 'POLO-XL-WH', attributes: { Size: 'XL', Colour: 'White' }, price: 1950, stock: 2 },
  ],
})
