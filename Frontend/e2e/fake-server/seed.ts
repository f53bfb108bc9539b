import type { FakeDb } from './types'

/** A fresh database for one test server: no users until a test or route module adds them. */
export function seedDb(): FakeDb {
  return { users: [], tokens: new Map() }
}
