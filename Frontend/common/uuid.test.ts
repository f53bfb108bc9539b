// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { randomUuid } from './uuid'

const V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/

describe('randomUuid', () => {
  it('lays out a v4 UUID from getRandomValues when randomUUID is missing', () => {
    const source = { getRandomValues: (a: Uint8Array<ArrayBuffer>) => crypto.getRandomValues(a) } as unknown as Crypto
    const ids = new Set(Array.from({ length: 200 }, () => randomUuid(source)))
    expect(ids.size).toBe(200)
    for (const id of ids) expect(id).toMatch(V4)
  })

  it('sets the version and variant bits whatever the random bytes are', () => {
    const ones = { getRandomValues: (a: Uint8Array) => a.fill(0xff) } as unknown as Crypto
    const zeros = { getRandomValues: (a: Uint8Array) => a.fill(0) } as unknown as Crypto
    expect(randomUuid(ones)).toBe('ffffffff-ffff-4fff-bfff-ffffffffffff')
    expect(randomUuid(zeros)).toBe('00000000-0000-4000-8000-000000000000')
  })

  it('refuses to make one without a cryptographic source', () => {
    expect(() => randomUuid({} as Crypto)).toThrow(/cryptographic/)
  })
})
