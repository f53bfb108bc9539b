import type { FakeRoute } from '../types'

/**
 * The stock intelligence reply (reorder deficits, sales velocity, dead
 * stock) per business and window. The figures are the server's own
 * computation; tests set the replies they need under
 * `stock_intelligence[business id][days]`. Only windows of 30, 60 and 90
 * days are taken.
 */

export type FakeIntelligence = Record<string, unknown>

const WINDOWS = ['30', '60', '90']

export const stockIntelligenceRoutes: FakeRoute[] = [
  {
    method: 'GET',
    path: '/inventory',
    handler: (req, db) => {
      if (req.query.get('intelligence') !== '1') return { status: 404, body: { message: 'Not found.' } }
      const days = req.query.get('days') ?? '30'
      if (!WINDOWS.includes(days)) return { status: 422, body: { message: 'The days must be 30, 60 or 90.', errors: { days: ['The days must be 30, 60 or 90.'] } } }
      const replies = (db.stock_intelligence ?? {}) as Record<string, Record<string, FakeIntelligence>>
      const reply = replies[String(req.user?.business_id)]?.[days]
      return {
        body: reply ?? {
          reorder_analytics: { total_requiring_reorder: 0, critical_count: 0, total_deficit_units: 0, estimated_reorder_value: 0, items: [] },
          sales_velocity: { days: Number(days), products_count: 0, rankings: [] },
          dead_stock: { days: Number(days), dead_stock_count: 0, total_dead_quantity: 0, total_locked_capital: 0, items: [] },
        },
      }
    },
  },
]
