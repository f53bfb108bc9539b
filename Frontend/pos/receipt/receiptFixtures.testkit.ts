import type { cart_item, invoice } from '@/retail/types'

/** Small receipts for the receipt's tests. */

export function line(fields: Partial<cart_item> = {}): cart_item {
  return {
    cartItemId: fields.cartItemId ?? `${fields.id ?? '1'}_Default`,
    id: '1',
    productId: '1',
    name: 'Tapal Danedar 950g',
    sku: 'TD950',
    barcode: '8964000000011',
    alternateBarcodes: [],
    allowFractional: false,
    saleUnit: null,
    wholesalePrice: null,
    pricingMode: 'retail',
    price: 1250,
    unitPrice: 1250,
    cost: 1000,
    stock: 40,
    packType: 'Default',
    unit: 'pcs',
    image: '',
    quantity: 1,
    ...fields,
  }
}

export function sale(fields: Partial<invoice> = {}): invoice {
  return {
    invoiceNumber: 'INV-00000042',
    customer: 'Walk-in Customer',
    date: '2026-12-05T16:07:00Z',
    paymentMethod: 'Cash',
    subtotal: 1250,
    discount: 0,
    tax: 125,
    total: 1375,
    items: [line()],
    payments: [],
    ...fields,
  }
}
