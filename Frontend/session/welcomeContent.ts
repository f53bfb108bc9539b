import { runsInDesktopShell } from '@/common/desktopShell'
import type { DemoType } from './demoMode'
import type { SystemStatus } from './sessionMode'
import { userRole, type user } from './user'

/** What the welcome screen offers and says; the screen itself only lays it out. */

export interface StatusPill {
  text: string
  className: 'status-online' | 'status-offline' | 'status-checking'
}

export function statusPill(status: SystemStatus | string): StatusPill {
  if (status === 'connected') return { text: 'System Connected', className: 'status-online' }
  if (status === 'offline') return { text: 'Local Standalone Mode', className: 'status-offline' }
  return { text: 'Checking Connection...', className: 'status-checking' }
}

/** "Resume Work": the counter for a salesperson, the dashboard for everyone else. */
export function resumePath(saved: user | null): string {
  return userRole(saved) === 'Salesperson' ? '/POS' : '/dashboard'
}

export type EntryAction = 'login' | 'register' | 'demo'

export interface EntryCard {
  action: EntryAction
  icon: string
  pill: string | null
  title: string
  description: string
  features: string[]
  button: string
}

export const ENTRY_CARDS: EntryCard[] = [
  {
    action: 'login',
    icon: 'bi-box-arrow-in-right',
    pill: null,
    title: 'Log In',
    description:
      'Access your existing business account, historical sales, customer Khata, product stock, and cash drawer.',
    features: ['Restore your real store data', 'Owner, Manager, or Cashier sign in', 'Preserves all previous transactions'],
    button: 'Log In',
  },
  {
    action: 'register',
    icon: 'bi-shop',
    pill: 'New Retailer',
    title: 'Create My Business',
    description:
      'Register a brand-new retail shop in under two minutes. Completely clean store setup with zero fake data.',
    features: ['100% clean starting inventory & cash', '5-stage guided store setup', 'Pakistani PKR & mobile defaults'],
    button: 'Create My Business',
  },
  {
    action: 'demo',
    icon: 'bi-play-circle',
    pill: 'Instant Preview',
    title: 'Try Demo',
    description:
      'Explore a pre-loaded Pakistani retail store immediately without registering or affecting real business data.',
    features: ['Single-Store & Multi-Store options', 'Try POS, loose items, & Khata ledger', 'Safe sandbox with one-click reset'],
    button: 'Try Demo',
  },
]

export interface DemoOption {
  type: DemoType
  icon: string
  tag: string
  title: string
  subtitle: string
  description: string
  points: string[]
  launch: string
}

export const DEMO_OPTIONS: DemoOption[] = [
  {
    type: 'single',
    icon: 'bi-shop-window',
    tag: 'Situation 1',
    title: 'Single-Store Shop',
    subtitle: 'Sarvendi General Store (Owner Operated)',
    description: 'Experience QIVO for one person running one store. No dummy employees or complex hierarchy.',
    points: [
      'Fast POS checkout & loose/fractional quantities (Kg/g)',
      'Customer Khata credit ledger & repayment recording',
      'Supplier purchases, cash payouts, and landed cost',
      'End-of-day cash drawer closing & P&L report',
    ],
    launch: 'Launch Single-Store Demo →',
  },
  {
    type: 'multi',
    icon: 'bi-buildings',
    tag: 'Situation 3',
    title: 'Multi-Store Supermarket',
    subtitle: 'Sarvendi Supermarket (Main Store + 2 Branches)',
    description:
      'Experience QIVO for an expanding business. Main store preserved, branch stock transfers, and Owner command.',
    points: [
      'Velmora Main Store + Tarsel Express & Quennet Outlet (Karachi)',
      'Branch Managers & Cashiers with scoped permissions',
      'Inter-branch stock transfer dispatch & receipt reconciliation',
      'Owner consolidated All Stores P&L and comparative reporting',
    ],
    launch: 'Launch Multi-Store Demo →',
  },
]

/** The operating system a user agent names, or null when it names none this shop would know. */
export function operatingSystem(agent: { platform?: string; userAgent?: string } | undefined): string | null {
  const text = `${agent?.platform ?? ''} ${agent?.userAgent ?? ''}`
  if (/android/i.test(text)) return 'Android'
  if (/iphone|ipad|ios/i.test(text)) return 'iOS'
  if (/mac|darwin/i.test(text)) return 'macOS'
  if (/win/i.test(text)) return 'Windows'
  if (/linux|x11|cros/i.test(text)) return 'Linux'
  return null
}

/** The version badge: the version, and where it runs (the desktop shell or a browser, on which system). */
export function versionBadge(version: string, win: Window | undefined = globalThis.window): string {
  const system = operatingSystem(win?.navigator)
  const kind = runsInDesktopShell(win) ? 'Desktop' : 'Browser'
  return `QIVO v${version} (${system ? `${system} ${kind}` : kind})`
}
