import type { LocationQueryRaw } from 'vue-router'

/** The counter's route query: `search` and `category` written from the search field and the chips. */

export const COUNTER_PATH = '/POS'

export function queryText(value: unknown): string | null {
  if (Array.isArray(value)) return queryText(value[0])
  return typeof value === 'string' ? value : null
}

/** The query with `key` set, or removed for an empty value. */
export function withQueryValue(query: LocationQueryRaw, key: string, value: string): LocationQueryRaw {
  const next: LocationQueryRaw = { ...query }
  if (value) next[key] = value
  else delete next[key]
  return next
}
