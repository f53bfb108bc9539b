import { PAPER_SIZE_KEY, readKey, removeKeys, writeKey } from '@/session/localKeys'

/**
 * The business's receipt template as this page edits it, and the two wire
 * shapes around it: the GET "/settings" reply it is read from and the
 * POST "/settings" body it is saved with.
 */

export type paper_size = '80mm' | '58mm' | 'A4'

export const PAPER_SIZES: readonly { value: paper_size; label: string }[] = [
  { value: '80mm', label: '80mm Standard POS Thermal' },
  { value: '58mm', label: '58mm Compact POS Thermal' },
  { value: 'A4', label: 'A4 Full Sheet Voucher' },
]

export interface receipt_template {
  storeName: string
  storeTagline: string
  address: string
  phone: string
  taxNumber: string
  currencySymbol: string
  paperSize: string
  showBarcode: boolean
  showCashier: boolean
  showSku: boolean
  receiptFooter: string
  footerNote: string
  returnPolicy: string
  whatsappTemplate: string
  /** keys other writers put in the template travel back untouched */
  [key: string]: unknown
}

export const RETURN_POLICY_KEY = 'qivo_receipt_return_policy'

export const DEFAULT_WHATSAPP_TEMPLATE = [
  'Thank you for shopping with {store_name}!',
  '',
  'Invoice: #{invoice_number}',
  'Date: {date}',
  'Items: {item_count} items',
  'Total: {total_amount}',
  '',
  'For support, call {phone}.',
].join('\n')

/** Shown greyed in the empty fields: the shop's own address, phone and tax number are never filled with samples. */
export const SAMPLE_PLACEHOLDERS = {
  address: 'e.g. Shop 12, Liberty Market, Gulberg III, Lahore',
  phone: 'e.g. 0300-1234567',
  taxNumber: 'e.g. NTN-1234567-8',
} as const

export function defaultTemplate(): receipt_template {
  return {
    storeName: 'QIVO RETAIL STORE',
    storeTagline: 'Inventory & Retail Management',
    address: '',
    phone: '',
    taxNumber: '',
    currencySymbol: 'PKR',
    paperSize: '80mm',
    showBarcode: true,
    showCashier: true,
    showSku: true,
    receiptFooter: '',
    footerNote: '',
    returnPolicy: '',
    whatsappTemplate: DEFAULT_WHATSAPP_TEMPLATE,
  }
}

const isRecord = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value)
const text = (value: unknown) => (typeof value === 'string' ? value : '')
const UNSAFE_KEYS = new Set(['__proto__', 'constructor', 'prototype'])

/**
 * The template as the page opens it: the defaults, the paper size this device
 * last used, then the server's saved template over them (its values win),
 * its header as the tagline and its footer as the footer note.
 *
 * A template saved here keeps its footer note and return policy apart: the
 * server's `receipt_footer` then carries the policy, so it fills the footer
 * note only for a template this page never saved. A policy another writer
 * kept as `return_policy` is the one receipts print, so it shows here.
 */
export function templateFromSettings(reply: unknown, storedPaperSize: string | null): receipt_template {
  const template = defaultTemplate()
  if (storedPaperSize) template.paperSize = storedPaperSize
  if (!isRecord(reply)) return template
  const saved = isRecord(reply.receipt_settings) ? reply.receipt_settings : null
  if (saved) {
    for (const [key, value] of Object.entries(saved)) if (!UNSAFE_KEYS.has(key)) template[key] = value
    if (!Object.hasOwn(saved, 'returnPolicy') && text(saved.return_policy).trim()) template.returnPolicy = text(saved.return_policy)
  }
  const header = text(reply.receipt_header)
  if (header) template.storeTagline = header
  const footer = text(reply.receipt_footer)
  if (footer && !(saved && Object.hasOwn(saved, 'receiptFooter'))) {
    template.footerNote = footer
    template.receiptFooter = footer
  }
  return template
}

export interface settings_body {
  settings: {
    receipt_header: string
    receipt_footer: string
    show_tax_number: boolean
    receipt_settings: Record<string, unknown>
  }
}

const filled = (value: unknown) => text(value).trim() !== ''

/**
 * The POST "/settings" body. The return policy goes out as the template's
 * `return_policy` too, the key receipts read first: a policy left there by an
 * earlier writer would otherwise outlive the one saved here.
 */
export function settingsBody(template: receipt_template): settings_body {
  const footer = [template.returnPolicy, template.receiptFooter, template.footerNote].find(filled)
  return {
    settings: {
      receipt_header: filled(template.storeTagline) ? template.storeTagline : template.storeName,
      receipt_footer: footer ?? '',
      show_tax_number: filled(template.taxNumber),
      receipt_settings: { ...template, return_policy: template.returnPolicy },
    },
  }
}

export function storedPaperSizeChoice(): string | null {
  return readKey(PAPER_SIZE_KEY)
}

/** What a save keeps on this device before the request: the paper size for the counter, and no stale policy. */
export function keepLocalReceiptChoices(template: receipt_template): void {
  writeKey(PAPER_SIZE_KEY, template.paperSize || '80mm')
  removeKeys(RETURN_POLICY_KEY)
}
