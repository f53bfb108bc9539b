// Test files that need no DOM run in Node, which lacks the Web Storage that
// the session and the demo keep their keys in: an in-memory one stands in.
class MemoryStorage implements Storage {
  #items = new Map<string, string>()
  get length(): number {
    return this.#items.size
  }
  key(index: number): string | null {
    return [...this.#items.keys()][index] ?? null
  }
  getItem(key: string): string | null {
    return this.#items.get(String(key)) ?? null
  }
  setItem(key: string, value: string): void {
    this.#items.set(String(key), String(value))
  }
  removeItem(key: string): void {
    this.#items.delete(String(key))
  }
  clear(): void {
    this.#items.clear()
  }
}

for (const name of ['localStorage', 'sessionStorage'] as const) {
  if (!(name in globalThis)) Object.defineProperty(globalThis, name, { value: new MemoryStorage(), configurable: true })
}
