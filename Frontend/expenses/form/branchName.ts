/**
 * The branch a new expense is booked to: the user's own branch when it is an
 * active branch of the business, else the main branch, else the first one;
 * "Main Store" when the branches are not known.
 */
export interface named_branch {
  id: number | string
  name: string
  is_primary?: boolean | number
}

export const FALLBACK_BRANCH = 'Main Store'

export function defaultBranchName(active: readonly named_branch[], userBranchId: unknown): string {
  const own = userBranchId === null || userBranchId === undefined ? undefined : active.find((b) => String(b.id) === String(userBranchId))
  const main = active.find((b) => b.is_primary === true || b.is_primary === 1)
  return (own ?? main ?? active[0])?.name || FALLBACK_BRANCH
}
