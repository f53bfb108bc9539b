// @vitest-environment node
import { beforeEach, describe, expect, it } from 'vitest'
import { DEMO_FLAG_KEY, demoType, isDemoMode } from './demoMode'

describe('the demo flag', () => {
  beforeEach(() => localStorage.clear())

  it.each([
    ['single', 'single', true],
    ['multi', 'multi', true],
    ['', null, false],
    ['true', null, false],
    ['Multi', null, false],
    [null, null, false],
  ])('%j means %j', (flag, type, on) => {
    if (flag !== null) localStorage.setItem(DEMO_FLAG_KEY, flag)
    expect([demoType(), isDemoMode()]).toEqual([type, on])
  })
})
