/** Columns of the product grid: as many of at least 180 px as fit, fixed at the narrower window widths. */

export const MIN_COLUMN_WIDTH = 180
export const GRID_GAP = 14

export function gridColumns(containerWidth: number, windowWidth: number): number {
  if (windowWidth <= 576) return 1
  if (windowWidth <= 992) return 2
  if (windowWidth <= 1200) return 3
  return Math.max(1, Math.floor((containerWidth + GRID_GAP) / (MIN_COLUMN_WIDTH + GRID_GAP)))
}
