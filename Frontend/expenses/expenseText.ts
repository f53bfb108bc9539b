import { groupedAmount } from '@/common/amountText'
import { roundHalfUp, type Decimal } from '@/common/decimal'
import { amountDecimal } from './expenseFigures'

/**
 * How the expense page writes its figures: "PKR " and the rupees with digit
 * grouping, exact to the paisa: whole rupees without decimals, others with
 * two ("PKR 18,500", "PKR 650.50").
 */
export function pkr(value: unknown): string {
  const exact = value !== null && typeof value === 'object' && 'units' in value ? (value as Decimal) : amountDecimal(value)
  const text = groupedAmount(roundHalfUp(exact, 2))
  const point = text.indexOf('.')
  return `PKR ${point >= 0 && text.length - point === 2 ? text + '0' : text}`
}

/** Category rows take their colour by position, starting again after the eighth. */
export const CATEGORY_COLOURS = ['#2563eb', '#10b981', '#f59e0b', '#ef4444', '#8b5cf6', '#06b6d4', '#ec4899', '#64748b'] as const

export function categoryColour(index: number): string {
  return CATEGORY_COLOURS[index % CATEGORY_COLOURS.length]
}

/** A category's name as shown; an expense without one is listed as "Uncategorized". */
export function categoryLabel(name: string | null | undefined): string {
  return name ? name : 'Uncategorized'
}

/** The utilization as a bar width and its colour: red above 85 %, blue otherwise. */
export function budgetBar(utilization: string | number): { width: string; danger: boolean } {
  const value = Math.min(100, Math.max(0, Number(utilization) || 0))
  return { width: `${value}%`, danger: value > 85 }
}
