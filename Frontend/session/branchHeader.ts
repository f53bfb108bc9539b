import { apiClient } from '@/session/apiClient'

/**
 * The `X-Branch-ID` header on the shared client, read and written as the
 * branch selector and the read-only preview need it.
 */

const BRANCH_HEADER = 'X-Branch-ID'

function commonHeaders(): Record<string, unknown> {
  return apiClient.defaults.headers.common as Record<string, unknown>
}

export function readBranchHeader(): string | null {
  const value = commonHeaders()[BRANCH_HEADER]
  return value === undefined || value === null || value === '' ? null : String(value)
}

/** Sets the header, or removes it for null. */
export function writeBranchHeader(value: string | null): void {
  if (value === null) delete commonHeaders()[BRANCH_HEADER]
  else commonHeaders()[BRANCH_HEADER] = value
}
