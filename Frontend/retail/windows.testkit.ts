/**
 * Two windows of one browser profile, as the sync coordinator meets them: the
 * Web Locks the browser grants to one window at a time, and local storage as
 * each window's process sees it: its own writes at once, the other window's a
 * moment later (a read-back therefore proves nothing across windows).
 */

type lock_callback = (lock: Lock | null) => unknown

/** Exclusive locks by name, granted to one holder at a time; `ifAvailable` gets null while another holds it. */
export class SharedLocks {
  private readonly held = new Set<string>()
  private readonly waiting = new Map<string, (() => void)[]>()

  request(name: string, ...rest: [lock_callback] | [LockOptions, lock_callback]): Promise<unknown> {
    const [options, callback] = rest.length === 1 ? [{} as LockOptions, rest[0]] : rest
    return this.grant(name, options, callback)
  }

  private async grant(name: string, options: LockOptions, callback: lock_callback): Promise<unknown> {
    if (this.held.has(name)) {
      if (options.ifAvailable) return callback(null)
      await new Promise<void>((resolve) => this.waiting.set(name, [...(this.waiting.get(name) ?? []), resolve]))
    }
    this.held.add(name)
    try {
      return await callback({ name, mode: 'exclusive' } as Lock)
    } finally {
      this.held.delete(name)
      this.waiting.get(name)?.shift()?.()
    }
  }
}

/** A window's view of storage shared with other windows: its own writes at once, theirs after `lagMs`. */
class WindowStorage implements Storage {
  readonly items = new Map<string, string>()
  peers: WindowStorage[] = []
  constructor(private readonly lagMs: number) {}
  get length() {
    return this.items.size
  }
  key(index: number) {
    return [...this.items.keys()][index] ?? null
  }
  getItem(key: string) {
    return this.items.get(key) ?? null
  }
  setItem(key: string, value: string) {
    this.items.set(key, String(value))
    this.spread((peer) => peer.items.set(key, String(value)))
  }
  removeItem(key: string) {
    this.items.delete(key)
    this.spread((peer) => peer.items.delete(key))
  }
  clear() {
    this.items.clear()
  }
  private spread(change: (peer: WindowStorage) => void) {
    for (const peer of this.peers) setTimeout(() => change(peer), this.lagMs)
  }
}

/** Storage views of `count` windows over one profile, each starting with what `seed` holds (the session). */
export function windowStorages(count: number, lagMs = 5, seed: Storage | null = globalThis.localStorage ?? null): Storage[] {
  const views = Array.from({ length: count }, () => new WindowStorage(lagMs))
  for (let i = 0; seed && i < seed.length; i += 1) {
    const key = seed.key(i)!
    for (const view of views) view.items.set(key, seed.getItem(key)!)
  }
  for (const view of views) view.peers = views.filter((other) => other !== view)
  return views
}
