import type { DisplayNotification } from '@/retail/notifications'
import { actionAddress, isInternalAddress } from '@/retail/notificationAddress'

/** The notifications page's rules: its tabs, counts, filter, and what a notification's action does. */

export type TabId = 'All' | 'Alerts & Attention' | 'Important/Soon' | 'Common / Activity'

export const TABS: readonly { id: TabId; label: string; kinds: readonly string[] | null }[] = [
  { id: 'All', label: 'All Notifications', kinds: null },
  { id: 'Alerts & Attention', label: 'Needs Attention / Alerts', kinds: ['Alerts & Attention', 'Emergency/Critical'] },
  { id: 'Important/Soon', label: 'Important / Soon', kinds: ['Important/Soon'] },
  { id: 'Common / Activity', label: 'Activity & System', kinds: ['Common / Activity', 'Common/General'] },
]

export const ATTENTION_TAB: TabId = 'Alerts & Attention'

const TAB_OF_QUERY: Readonly<Record<string, TabId>> = {
  alerts: 'Alerts & Attention',
  needs_attention: 'Alerts & Attention',
  activity: 'Common / Activity',
  system: 'Common / Activity',
  important: 'Important/Soon',
}

/** The tab an address asks for with `?tab=`; anything else opens on all notifications. */
export function tabFromQuery(value: unknown): TabId {
  const key = Array.isArray(value) ? value[0] : value
  return typeof key === 'string' && Object.hasOwn(TAB_OF_QUERY, key) ? TAB_OF_QUERY[key] : 'All'
}

export function inTab(n: DisplayNotification, tab: TabId): boolean {
  const kinds = TABS.find((t) => t.id === tab)?.kinds
  return !kinds || kinds.includes(n.type)
}

/** Each tab's number: its notifications, read or unread, whatever the filter text. */
export function tabCounts(list: readonly DisplayNotification[]): Record<TabId, number> {
  return Object.fromEntries(TABS.map((t) => [t.id, list.filter((n) => inTab(n, t.id)).length])) as Record<TabId, number>
}

/** The kinds that call for attention: the attention tab's and the "Important/Soon" ones. */
const ATTENTION_KINDS: readonly string[] = ['Alerts & Attention', 'Important/Soon', 'Emergency/Critical']

/**
 * The attention count of the banner and of the attention tab's highlight:
 * unread notifications of the attention kinds. A read one still shows in its
 * tab and its tab's number, but no longer calls for attention.
 */
export function attentionCount(list: readonly DisplayNotification[]): number {
  return list.filter((n) => !n.isRead && ATTENTION_KINDS.includes(n.type)).length
}

export function matchesFilter(n: DisplayNotification, filter: string): boolean {
  const needle = filter.trim().toLowerCase()
  return needle === '' || n.title.toLowerCase().includes(needle) || n.message.toLowerCase().includes(needle)
}

export type action_step = { kind: 'navigate'; to: string } | { kind: 'modal' } | { kind: 'none' }

/**
 * What the action button does: go to the action address when it leads into
 * this interface; open the modal when the notification names an action kind;
 * else nothing. An address leading elsewhere ("//host", "https:…") is never followed.
 */
export function actionStep(n: DisplayNotification): action_step {
  const address = actionAddress(n)
  if (address !== null && isInternalAddress(address) && (n.action_type === 'navigate' || address.startsWith('/'))) {
    return { kind: 'navigate', to: address }
  }
  if (n.action_type === 'navigate') return { kind: 'none' }
  return hasActionKind(n) ? { kind: 'modal' } : { kind: 'none' }
}

export function hasActionKind(n: DisplayNotification): boolean {
  return typeof n.action_type === 'string' && n.action_type.trim() !== ''
}

export function hasActionButton(n: DisplayNotification): boolean {
  return actionAddress(n) !== null || hasActionKind(n)
}

/** Reminders that promise a payment: acting on them records the payment as an expense. */
export const PAYMENT_ACTIONS = ['PAY_EXPENSE', 'PAY_SALARY'] as const

export function isPaymentAction(n: DisplayNotification): boolean {
  return (PAYMENT_ACTIONS as readonly unknown[]).includes(n.action_type)
}

/** The expense form's starting values (the fields the expense form takes as `initial`). */
export interface expense_prefill {
  description?: string
  amount?: string
  category?: string
  method?: string
  reference?: string
  notes?: string
}

const METHOD_OF_CHOICE: Readonly<Record<string, string>> = { cash: 'Cash', bank: 'Bank', wallet: 'Online' }

/** The action's data: an object, or JSON text of one; an address or other text carries none. */
function payloadRecord(payload: unknown): Record<string, unknown> {
  if (payload && typeof payload === 'object' && !Array.isArray(payload)) return payload as Record<string, unknown>
  if (typeof payload === 'string' && payload.trim().startsWith('{')) {
    try {
      const parsed: unknown = JSON.parse(payload)
      if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) return parsed as Record<string, unknown>
    } catch {
      // not data: nothing to prefill
    }
  }
  return {}
}

function textOf(value: unknown): string | undefined {
  if (typeof value === 'number' && Number.isFinite(value)) return String(value)
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined
}

/**
 * The expense a payment reminder becomes: the notification's amount,
 * category and note where it gives them, the way the user said it was paid,
 * and the reference typed in the modal.
 */
export function expensePrefill(n: DisplayNotification, choice: string, reference: string): expense_prefill {
  const data = payloadRecord(n.action_payload)
  const prefill: expense_prefill = {
    description: textOf(data.description) ?? textOf(n.title),
    amount: textOf(data.amount),
    category: textOf(data.category),
    method: METHOD_OF_CHOICE[choice],
    reference: textOf(reference),
    notes: textOf(data.notes) ?? textOf(data.note),
  }
  return Object.fromEntries(Object.entries(prefill).filter(([, value]) => value !== undefined)) as expense_prefill
}
