// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { defaultTemplate, settingsBody, templateFromSettings, type receipt_template } from './receiptTemplate'

const template = (fields: Partial<receipt_template>): receipt_template => ({ ...defaultTemplate(), ...fields })

describe('template as loaded', () => {
  it('starts with no sample address, phone or tax number', () => {
    expect(templateFromSettings(null, null)).toMatchObject({ address: '', phone: '', taxNumber: '', paperSize: '80mm', storeName: 'QIVO RETAIL STORE' })
  })

  it.each([
    ['the stored paper size without a saved one', {}, '58mm', '58mm'],
    ['the saved paper size over the stored one', { receipt_settings: { paperSize: 'A4' } }, '58mm', 'A4'],
    ['the default without either', {}, null, '80mm'],
  ])('takes %s', (_case, reply, stored, paperSize) => {
    expect(templateFromSettings(reply, stored).paperSize).toBe(paperSize)
  })

  it('lays the saved template over the defaults and keeps keys it does not know', () => {
    const loaded = templateFromSettings({ receipt_settings: { storeName: 'Noor Mart', showSku: false, logoText: 'NM', __proto__: { x: 1 } } }, null)
    expect(loaded).toMatchObject({ storeName: 'Noor Mart', showSku: false, logoText: 'NM', showBarcode: true })
  })

  it.each([
    [
      'a template never saved here: the footer fills both footer fields',
      { receipt_footer: 'Thanks!', receipt_settings: {} },
      { receiptFooter: 'Thanks!', footerNote: 'Thanks!', returnPolicy: '' },
    ],
    [
      'a template saved here: its own note and policy stay apart',
      { receipt_footer: 'No returns.', receipt_settings: { receiptFooter: 'Visit again', returnPolicy: 'No returns.' } },
      { receiptFooter: 'Visit again', returnPolicy: 'No returns.' },
    ],
    [
      'a saved empty note stays empty',
      { receipt_footer: 'No returns.', receipt_settings: { receiptFooter: '', returnPolicy: 'No returns.' } },
      { receiptFooter: '', returnPolicy: 'No returns.' },
    ],
    [
      'a policy another writer kept shows as the policy',
      { receipt_footer: 'Thanks!', receipt_settings: { return_policy: 'Exchange in 7 days.' } },
      { returnPolicy: 'Exchange in 7 days.', receiptFooter: 'Thanks!' },
    ],
  ])('%s', (_case, reply, expected) => {
    expect(templateFromSettings(reply, null)).toMatchObject(expected)
  })

  it('reads the header as the tagline when it is not empty', () => {
    expect(templateFromSettings({ receipt_header: 'Fresh every day' }, null).storeTagline).toBe('Fresh every day')
    expect(templateFromSettings({ receipt_header: '' }, null).storeTagline).toBe('Inventory & Retail Management')
  })
})

describe('save body', () => {
  it.each([
    ['the tagline as header', { storeTagline: 'Fresh daily' }, 'receipt_header', 'Fresh daily'],
    ['the store name as header when the tagline is empty', { storeTagline: '  ', storeName: 'Noor Mart' }, 'receipt_header', 'Noor Mart'],
    ['the policy as footer before the note', { returnPolicy: 'No returns.', receiptFooter: 'Visit again' }, 'receipt_footer', 'No returns.'],
    ['the note as footer without a policy', { returnPolicy: '', receiptFooter: 'Visit again', footerNote: 'Old' }, 'receipt_footer', 'Visit again'],
    ['the loaded footer when both are empty', { returnPolicy: '', receiptFooter: '', footerNote: 'Old' }, 'receipt_footer', 'Old'],
    ['an empty footer when nothing is filled', { returnPolicy: ' ', receiptFooter: '', footerNote: '' }, 'receipt_footer', ''],
    ['no tax number shown without one', { taxNumber: '' }, 'show_tax_number', false],
    ['no tax number shown for blanks', { taxNumber: '   ' }, 'show_tax_number', false],
    ['the tax number shown once typed', { taxNumber: 'NTN-42' }, 'show_tax_number', true],
  ] as const)('%s', (_case, fields, key, value) => {
    expect(settingsBody(template(fields)).settings[key]).toBe(value)
  })

  it('sends the whole template, keys in order, with the policy under the key receipts read', () => {
    const body = settingsBody(template({ returnPolicy: 'No returns.', logoText: 'NM', return_policy: 'stale policy' }))
    expect(Object.keys(body.settings)).toEqual(['receipt_header', 'receipt_footer', 'show_tax_number', 'receipt_settings'])
    expect(body.settings.receipt_settings).toMatchObject({ returnPolicy: 'No returns.', return_policy: 'No returns.', logoText: 'NM', whatsappTemplate: expect.stringContaining('{invoice_number}') })
  })

  it('round-trips note and policy through a save and a reload', () => {
    const saved = settingsBody(template({ receiptFooter: 'Visit again', returnPolicy: 'No returns.' })).settings
    const reloaded = templateFromSettings(saved, null)
    expect([reloaded.receiptFooter, reloaded.returnPolicy]).toEqual(['Visit again', 'No returns.'])
  })
})
