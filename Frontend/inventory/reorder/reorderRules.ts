import { usPkr, usQuantity } from '@/common/amountText'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { rowsContaining, textIndex, type text_index } from '@/common/textIndex'
import { actingUser } from '@/session/demoMode'
import { hasPermission } from '@/session/permissions'
import type { user } from '@/session/user'
import type {
  dead_stock,
  dead_stock_item,
  reorder_analytics,
  reorder_item,
  sales_velocity,
  stock_intelligence,
  velocity_ranking,
} from './intelligenceRecords'

/**
 * What the reorder page makes of the server's stock intelligence: the reply
 * with every missing section or figure filled in, the figures in the page's
 * en-US formats, the search over all three sections and who sees costs.
 */

export const WINDOWS = [30, 60, 90] as const
export type window_days = (typeof WINDOWS)[number]

export type section = 'smart' | 'velocity' | 'dead'

type loose = Record<string, unknown> | null | undefined

function part(body: unknown, key: string): loose {
  const value = body && typeof body === 'object' ? (body as Record<string, unknown>)[key] : undefined
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null
}

const listOf = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : [])
const figure = (value: unknown) => (value === null || value === undefined || value === '' ? 0 : (value as number | string))

/** The reply as the page shows it: a section the reply lacks shows zeros and no rows. */
export function readIntelligence(body: unknown): stock_intelligence {
  const reorder = part(body, 'reorder_analytics')
  const velocity = part(body, 'sales_velocity')
  const dead = part(body, 'dead_stock')
  return {
    reorder_analytics: {
      total_requiring_reorder: figure(reorder?.total_requiring_reorder),
      critical_count: figure(reorder?.critical_count),
      total_deficit_units: figure(reorder?.total_deficit_units),
      estimated_reorder_value: figure(reorder?.estimated_reorder_value),
      items: listOf<reorder_item>(reorder?.items),
    } satisfies reorder_analytics,
    sales_velocity: {
      days: figure(velocity?.days ?? 30),
      products_count: figure(velocity?.products_count),
      rankings: listOf<velocity_ranking>(velocity?.rankings),
    } satisfies sales_velocity,
    dead_stock: {
      days: figure(dead?.days ?? 30),
      dead_stock_count: figure(dead?.dead_stock_count),
      total_dead_quantity: figure(dead?.total_dead_quantity),
      total_locked_capital: figure(dead?.total_locked_capital),
      items: listOf<dead_stock_item>(dead?.items),
    } satisfies dead_stock,
  }
}

export const emptyIntelligence = (): stock_intelligence => readIntelligence(null)

export function productLine(row: { sku?: string | null; unit?: string | null }): string {
  return `SKU: ${row.sku || '—'} | Unit: ${row.unit || '—'}`
}

export function isOutOfStock(row: reorder_item): boolean {
  return row.is_out_of_stock === true || row.is_out_of_stock === 1
}

export function priority(row: reorder_item): { label: string; level: 'high' | 'medium' } {
  return isOutOfStock(row) ? { label: 'Critical (Out of Stock)', level: 'high' } : { label: 'Needs Reorder', level: 'medium' }
}

/** A row's texts, made the first time the row is shown: rows come back on every keystroke, their figures never change. */
function once<R extends object, V>(make: (row: R) => V): (row: R) => V {
  const made = new WeakMap<R, V>()
  return (row) => {
    let texts = made.get(row)
    if (texts === undefined) {
      texts = make(row)
      made.set(row, texts)
    }
    return texts
  }
}

export const reorderTexts = once((row: reorder_item) => ({
  line: productLine(row),
  stock: usQuantity(row.quantity_on_hand),
  threshold: usQuantity(row.threshold),
  deficit: usQuantity(row.deficit),
  cost: usPkr(row.estimated_reorder_cost),
  priority: priority(row),
  out: isOutOfStock(row),
}))

export const velocityTexts = once((row: velocity_ranking) => ({
  line: productLine(row),
  sold: usQuantity(row.total_sold_quantity),
  daily: usQuantity(row.daily_velocity),
  transactions: usQuantity(row.transactions_count),
  revenue: usPkr(row.total_revenue),
}))

export const deadStockTexts = once((row: dead_stock_item) => ({
  line: productLine(row),
  onHand: usQuantity(row.quantity_on_hand),
  idle: usQuantity(row.days_without_sale),
  cost: usPkr(row.cost_price),
  frozen: usPkr(row.locked_capital),
}))

/**
 * Rows with their search text made once per reply: the page filters tens of
 * thousands of rows on every keystroke, and lower-casing each row's fields
 * anew each time would cost most of a frame. The texts are also laid end to
 * end (see `textIndex`), so a search is one scan rather than a look at each row.
 * They are made on first use (`prepareIndex`, or the first search), not with
 * the index: a list shown unfiltered needs none of them.
 */
export interface search_index<T> {
  rows: readonly T[]
  readonly keys: readonly string[]
  readonly text: text_index
}

// A character no one types into the search box: a search text never spans two fields, nor two rows.
const FIELD_BREAK = '\u0001'

export function indexRows<T>(rows: readonly T[], fields: (row: T) => readonly (string | null | undefined)[]): search_index<T> {
  let keys: string[] | null = null
  let text: text_index | null = null
  return {
    rows,
    get keys() {
      return (keys ??= rows.map((row) => fields(row).map((field) => String(field ?? '').toLowerCase()).join(FIELD_BREAK)))
    },
    get text() {
      return (text ??= textIndex(this.keys, FIELD_BREAK))
    },
  }
}

/** Makes the index's search texts now, ahead of the first search. */
export function prepareIndex(index: search_index<unknown>): void {
  void index.text
}

/** The rows whose fields contain the trimmed, lower-cased text; every row for a blank text. */
export function filterRows<T>(index: search_index<T>, search: string): readonly T[] {
  const text = search.trim().toLowerCase()
  if (text === '') return index.rows
  const found = rowsContaining(index.text, index.rows, text)
  if (found) return found
  const out: T[] = []
  for (let i = 0; i < index.keys.length; i++) if (index.keys[i].includes(text)) out.push(index.rows[i])
  return out
}

/** Reorder and dead-stock rows are found by product, SKU or branch; velocity rows by product or SKU. */
export const stockRowFields = (row: reorder_item | dead_stock_item) => [row.product_name, row.sku, row.branch_name]
export const velocityRowFields = (row: velocity_ranking) => [row.product_name, row.sku]

/**
 * Costs (reorder value, frozen capital, cost prices) are for the owner and
 * whoever holds "view product costs", judged from the signed-in user; a demo
 * runs as its owner.
 */
export function canSeeCosts(person: user | null | undefined): boolean {
  return hasPermission(actingUser(person), 'view product costs')
}

/** The failed load's message: the server's, else the page's own. */
export function loadErrorText(error: unknown): string {
  return serverMessage(error, MessageFrom.message, 'Failed to load stock intelligence data.')
}

/** Where "+ Order" and the dead-stock action lead: a new purchase. */
export const NEW_PURCHASE = '/purchase?new=true'
