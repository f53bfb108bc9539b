// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { latestRequest, settle } from './latestRequest'

describe('latestRequest', () => {
  it('drops the reply of an older call that arrives after a newer one', async () => {
    const latest = latestRequest()
    let releaseOld!: (v: string) => void
    const old = latest.run(() => new Promise<string>((resolve) => (releaseOld = resolve)))
    const fresh = latest.run(async () => 'this_month')
    releaseOld('today')
    expect(await fresh).toEqual({ current: true, value: 'this_month' })
    expect(await old).toEqual({ current: false })
  })
  it('drops replies in flight after invalidate', async () => {
    const latest = latestRequest()
    const pending = latest.run(async () => 1)
    latest.invalidate()
    expect(await pending).toEqual({ current: false })
  })
})

describe('settle', () => {
  it('turns an answer and a failure into values', async () => {
    expect(await settle(Promise.resolve(5))).toEqual({ ok: true, value: 5 })
    const failure = new Error('refused')
    expect(await settle(Promise.reject(failure))).toEqual({ ok: false, error: failure })
  })
})
