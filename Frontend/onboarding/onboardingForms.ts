import { isPrimaryBranch, type branch } from '@/session/branchContext'
import type { user } from '@/session/user'

/**
 * The set-up wizard's forms: their defaults, how each is filled from the
 * onboarding status (only values that are there overwrite a default), the
 * step each page saves, and the review's rows.
 */

type Text = string | null | undefined

export interface onboarding_progress {
  business?: {
    id?: number | string
    name?: Text
    type?: Text
    phone?: Text
    address?: Text
    city?: Text
    country?: Text
    currency?: Text
    timezone?: Text
    tax_number?: Text
    onboarding_status?: Text
  } | null
  primary_branch?: { name?: Text; code?: Text; phone?: Text; address?: Text; city?: Text } | null
  settings?: { receipt_header?: Text; receipt_footer?: Text; invoice_prefix?: Text; negative_stock_policy?: Text } | null
  user?: { name?: Text; email?: Text; phone?: Text } | null
}

export type onboarding_step =
  | { step: 2; name: string; type: string; phone: string; address: string; city: string; country: string }
  | { step: 3; branch_name: string; branch_code: string; branch_phone: string; branch_address: string; branch_city: string }
  | {
      step: 4
      currency: string
      timezone: string
      receipt_header: string
      receipt_footer: string
      invoice_prefix: string
      tax_number: string
      negative_stock_policy: string
    }
  | { step: 5; confirm: true }

export const BUSINESS_TYPES = [
  { value: 'General Store', label: 'General Store' },
  { value: 'Grocery Store', label: 'Grocery Store' },
  { value: 'Supermarket', label: 'Supermarket' },
  { value: 'Electronics', label: 'Electronics Store' },
  { value: 'Pharmacy', label: 'Pharmacy' },
  { value: 'Clothing', label: 'Clothing Store' },
  { value: 'Other', label: 'Other' },
] as const

export const TIME_ZONES = [
  { value: 'Asia/Karachi', label: 'PKT (Asia/Karachi)' },
  { value: 'UTC', label: 'UTC (Universal)' },
  { value: 'Asia/Dubai', label: 'GST (Asia/Dubai)' },
  { value: 'Asia/Riyadh', label: 'AST (Asia/Riyadh)' },
  { value: 'Europe/London', label: 'GMT (Europe/London)' },
  { value: 'America/New_York', label: 'EST (America/New_York)' },
] as const

export const STOCK_POLICIES = [
  { value: 'block', label: 'Block sale if item is out-of-stock' },
  { value: 'warn', label: 'Warn cashier but allow checkout' },
  { value: 'allow', label: 'Allow negative inventory selling' },
] as const

export const DEFAULT_FOOTER = 'Thank you for your business! Please visit again.'

/** A value the status really carries; empty texts leave the default in place. */
function given(value: unknown): value is string | number {
  return value !== null && value !== undefined && String(value).trim() !== ''
}

/** Copies every given value of `source` named in `keys` onto `target` (as text). */
function copyGiven<T extends object>(target: T, source: object | null | undefined, keys: readonly (keyof T & string)[]): void {
  if (!source) return
  for (const key of keys) {
    const value = (source as Record<string, unknown>)[key]
    if (given(value)) (target as Record<string, unknown>)[key] = String(value)
  }
}

export interface business_form {
  name: string
  type: string
  phone: string
  address: string
  city: string
  country: string
}

const BRANCH_FIELDS = ['name', 'code', 'phone', 'address', 'city'] as const

/**
 * The status, with the main branch the server lists for the business when
 * the status names none: a business that has a main store is shown that
 * store, never one made up from its name and the default city.
 */
export function withListedMainBranch(status: onboarding_progress, branches: readonly branch[]): onboarding_progress {
  if (BRANCH_FIELDS.some((key) => given(status.primary_branch?.[key]))) return status
  const main = branches.find(isPrimaryBranch)
  if (!main) return status
  return { ...status, primary_branch: Object.fromEntries(BRANCH_FIELDS.map((key) => [key, main[key] ?? null])) }
}

export function businessDefaults(): business_form {
  return { name: '', type: 'General Store', phone: '', address: '', city: 'Lahore', country: 'Pakistan' }
}

export function isCompleted(status: onboarding_progress): boolean {
  return status.business?.onboarding_status === 'completed'
}

export function fillBusiness(form: business_form, status: onboarding_progress): void {
  copyGiven(form, status.business, ['name', 'type', 'phone', 'address', 'country', 'city'])
}

export function businessProblem(form: business_form): string {
  return form.name.trim() === '' ? 'Business name is required' : ''
}

export function businessStep(form: business_form): onboarding_step {
  return { step: 2, name: form.name.trim(), type: form.type, phone: form.phone, address: form.address, city: form.city, country: form.country }
}

export interface store_form {
  name: string
  code: string
  phone: string
  address: string
  city: string
}

export function storeDefaults(): store_form {
  return { name: 'Main Branch', code: 'MAIN', phone: '', address: '', city: 'Lahore' }
}

/** The saved main store when there is one; else a store named after the business, at its address. */
export function fillStore(form: store_form, status: onboarding_progress): void {
  if (status.primary_branch) {
    copyGiven(form, status.primary_branch, ['name', 'code', 'phone', 'address', 'city'])
  } else if (status.business) {
    if (given(status.business.name)) form.name = `${status.business.name} Main`
    copyGiven(form, status.business, ['phone', 'address', 'city'])
  }
}

/** One message at a time: the name first, then the code. */
export function storeProblem(form: store_form): { field: 'name' | 'code'; message: string } | null {
  if (form.name.trim() === '') return { field: 'name', message: 'Store / branch name is required' }
  if (form.code.trim() === '') return { field: 'code', message: 'Branch code is required' }
  return null
}

export function storeStep(form: store_form): onboarding_step {
  return {
    step: 3,
    branch_name: form.name.trim(),
    branch_code: form.code.trim(),
    branch_phone: form.phone,
    branch_address: form.address,
    branch_city: form.city,
  }
}

export interface preferences_form {
  currency: string
  timezone: string
  receipt_header: string
  receipt_footer: string
  invoice_prefix: string
  tax_number: string
  negative_stock_policy: string
}

export function preferencesDefaults(): preferences_form {
  return {
    currency: 'PKR',
    timezone: 'Asia/Karachi',
    receipt_header: '',
    receipt_footer: DEFAULT_FOOTER,
    invoice_prefix: 'INV-',
    tax_number: '',
    negative_stock_policy: 'block',
  }
}

/** The business's own values first; saved receipt settings win over them (a header beats the business name). */
export function fillPreferences(form: preferences_form, status: onboarding_progress): void {
  copyGiven(form, status.business, ['currency', 'timezone', 'tax_number'])
  if (form.receipt_header === '' && given(status.business?.name)) form.receipt_header = String(status.business.name)
  copyGiven(form, status.settings, ['receipt_header', 'receipt_footer', 'invoice_prefix', 'negative_stock_policy'])
}

export function preferencesStep(form: preferences_form): onboarding_step {
  const { currency, timezone, receipt_header, receipt_footer, invoice_prefix, tax_number, negative_stock_policy } = form
  return { step: 4, currency, timezone, receipt_header, receipt_footer, invoice_prefix, tax_number, negative_stock_policy }
}

export const COMPLETE_STEP: onboarding_step = { step: 5, confirm: true }

export interface review_data {
  owner: { name: string; email: string; phone: string }
  business: business_form
  store: store_form
  preferences: preferences_form
}

/** The review's own starting values, then the signed-in user, then everything the status holds. */
export function reviewData(person: user | null, status: onboarding_progress): review_data {
  const review: review_data = {
    owner: { name: '', email: '', phone: '' },
    business: { ...businessDefaults(), type: '', city: '' },
    store: { name: 'Main Store', code: 'MAIN', phone: '', address: '', city: 'Lahore' },
    preferences: preferencesDefaults(),
  }
  copyGiven(review.owner, person, ['name', 'email', 'phone'])
  if (given(person?.business_name)) review.business.name = String(person.business_name)
  copyGiven(review.owner, status.user, ['name', 'email', 'phone'])
  copyGiven(review.business, status.business, ['name', 'type', 'phone', 'address', 'city', 'country'])
  copyGiven(review.store, status.primary_branch, ['name', 'code', 'phone', 'address', 'city'])
  copyGiven(review.preferences, status.business, ['currency', 'timezone', 'tax_number'])
  copyGiven(review.preferences, status.settings, ['receipt_header', 'receipt_footer', 'invoice_prefix', 'negative_stock_policy'])
  return review
}

export interface review_block {
  title: string
  edit: string
  rows: [label: string, value: string][]
}

const or = (value: string, fallback: string) => (value.trim() === '' ? fallback : value)

function operatingAddress(address: string, city: string): string {
  if (address && city) return `${address}, ${city}`
  return address || city || '-'
}

export function reviewBlocks(review: review_data): review_block[] {
  const { owner, business, store, preferences } = review
  return [
    {
      title: 'Account Details',
      edit: '/businesssetup1',
      rows: [
        ['Full Name', or(owner.name, 'Owner')],
        ['Email Address', or(owner.email, '-')],
        ['Phone Number', or(owner.phone, '-')],
        ['Designated Role', 'Business Owner'],
      ],
    },
    {
      title: 'Business Information',
      edit: '/businesssetup1',
      rows: [
        ['Business Name', or(business.name, 'My Store')],
        ['Business Type', or(business.type, 'General Store')],
        ['Business Phone', or(business.phone, '-')],
        ['Country', or(business.country, 'Pakistan')],
        ['Operating Address', operatingAddress(business.address.trim(), business.city.trim())],
      ],
    },
    {
      title: 'Main Store / Primary Branch',
      edit: '/mainstoresetup',
      rows: [
        ['Store Name', or(store.name, 'Main Store')],
        ['Branch Code', or(store.code, 'MAIN')],
        ['Store Phone', or(store.phone, '-')],
        ['City', or(store.city, 'Lahore')],
        ['Store Location', or(store.address, '-')],
      ],
    },
    {
      title: 'Store Preferences & Policies',
      edit: '/preferences',
      rows: [
        ['Currency', or(preferences.currency, 'PKR')],
        ['Timezone', or(preferences.timezone, 'Asia/Karachi')],
        ['Invoice Prefix', or(preferences.invoice_prefix, 'INV-')],
        ['Tax / NTN Registration', or(preferences.tax_number, '-')],
        ['Receipt Header', or(preferences.receipt_header, or(business.name, 'QIVO Retail'))],
        ['Receipt Footer Message', or(preferences.receipt_footer, 'Thank you for your business!')],
      ],
    },
  ]
}
