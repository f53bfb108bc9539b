import type { user } from '@/session/user'
import { isCompleted, type onboarding_progress } from './onboardingForms'

/**
 * The business's set-up at a glance: only what the server's onboarding
 * status and the signed-in user say, "-" where they say nothing (no sample
 * shop, no default city), and for each card the wizard page that edits it.
 */

export interface summary_card {
  title: string
  icon: string
  /** the wizard page that edits the card; null when none can (a completed business's details page sends it away) */
  edit: string | null
  rows: [label: string, value: string][]
}

const shown = (...values: unknown[]): string => {
  const value = values.find((v) => (typeof v === 'string' && v.trim() !== '') || typeof v === 'number')
  return value === undefined ? '-' : String(value).trim()
}

/** "Shop 4, Tariq Road, Karachi": the parts that are known. */
function place(...parts: unknown[]): string {
  const known = parts.filter((p): p is string => typeof p === 'string' && p.trim() !== '').map((p) => p.trim())
  return known.length ? known.join(', ') : '-'
}

export function setupSummary(person: user | null, status: onboarding_progress): summary_card[] {
  const business = status.business ?? {}
  const store = status.primary_branch ?? {}
  const settings = status.settings ?? {}
  return [
    {
      title: 'Business Information',
      icon: 'bi-briefcase',
      edit: isCompleted(status) ? null : '/businesssetup1',
      rows: [
        ['Business Name', shown(business.name, person?.business_name, person?.business?.name)],
        ['Business Type', shown(business.type)],
        ['Owner Name', shown(status.user?.name, person?.name)],
      ],
    },
    {
      title: 'Store Details',
      icon: 'bi-shop',
      edit: '/mainstoresetup',
      rows: [
        ['Main Store', shown(store.name)],
        ['Address', place(store.address, store.city)],
        ['Phone Number', shown(store.phone)],
      ],
    },
    {
      title: 'Preferences',
      icon: 'bi-sliders',
      edit: '/preferences',
      rows: [
        // The base currency is fixed: every account of the business is kept in rupees.
        ['Currency', shown(business.currency, 'PKR')],
        ['Timezone', shown(business.timezone)],
        ['Invoice Prefix', shown(settings.invoice_prefix)],
        ['Tax / NTN Registration', shown(business.tax_number)],
      ],
    },
  ]
}
