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
