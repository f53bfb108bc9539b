import { afterEach, vi } from 'vitest'
import { enableAutoUnmount } from '@vue/test-utils'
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

// Each test's mounted screens are unmounted after it, so that nothing a
// screen started outlives the test file's DOM.
enableAutoUnmount(afterEach)

// A test file runs in a context of its own within a worker that runs many
// files. Node's BroadcastChannel (the channel between the application's
// windows) would carry messages to the channels of files that ran before in
// the same worker, and a DOM file has none; this one reaches only the
// channels of the same name in this file, after the sender's task, as a
// browser's does.
type MessageListener = (event: MessageEvent) => void
// Messages arrive on the real clock, also in a test that fakes timers, as Node's do.
const realSetTimeout = globalThis.setTimeout

class FileBroadcastChannel {
  static readonly #open = new Map<string, Set<FileBroadcastChannel>>()
  readonly name: string
  onmessage: MessageListener | null = null
  onmessageerror: MessageListener | null = null
  // Its own listeners: the DOM's EventTarget would also call `onmessage` itself.
  readonly #listeners = new Set<MessageListener>()
  #closed = false

  constructor(name: string) {
    this.name = String(name)
    const open = FileBroadcastChannel.#open.get(this.name) ?? new Set()
    open.add(this)
    FileBroadcastChannel.#open.set(this.name, open)
  }

  addEventListener(type: string, listener: MessageListener): void {
    if (type === 'message') this.#listeners.add(listener)
  }

  removeEventListener(type: string, listener: MessageListener): void {
    if (type === 'message') this.#listeners.delete(listener)
  }

  postMessage(message: unknown): void {
    if (this.#closed) throw new DOMException('BroadcastChannel is closed.', 'InvalidStateError')
    for (const other of FileBroadcastChannel.#open.get(this.name) ?? []) {
      if (other === this) continue
      const data = structuredClone(message)
      realSetTimeout(() => other.#deliver(data), 0)
    }
  }

  #deliver(data: unknown): void {
    if (this.#closed) return
    const event = new MessageEvent('message', { data })
    this.onmessage?.(event)
    for (const listener of [...this.#listeners]) listener(event)
  }

  close(): void {
    this.#closed = true
    FileBroadcastChannel.#open.get(this.name)?.delete(this)
  }
}

Object.defineProperty(globalThis, 'BroadcastChannel', { value: FileBroadcastChannel, configurable: true, writable: true })
