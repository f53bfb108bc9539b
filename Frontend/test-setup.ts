import { afterEach, vi } from 'vitest'
// Every unit test gets a fresh IndexedDB implementation in its DOM.
import 'fake-indexeddb/auto'
import { forgetClaims } from './common/recordMatch'

// vi.waitFor and vi.waitUntil give up after one second unless told
// otherwise. A test waiting for the fake server's reply or a screen's update
// can need more on a loaded two-core machine; a wait returns as soon as its
// condition holds, so the longer bound costs nothing on a quiet one.
const PATIENCE_MS = 15_000
const { waitFor, waitUntil } = vi
vi.waitFor = ((callback, options) =>
  waitFor(callback, typeof options === 'number' ? options : { timeout: PATIENCE_MS, ...options })) as typeof vi.waitFor
vi.waitUntil = ((callback, options) =>
  waitUntil(callback, typeof options === 'number' ? options : { timeout: PATIENCE_MS, ...options })) as typeof vi.waitUntil

// Each test is a session of its own: the fake server hands out the same ids again.
afterEach(forgetClaims)
