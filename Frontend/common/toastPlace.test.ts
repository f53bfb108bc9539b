// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { freeSpot, type span } from './toastPlace'

// A band 1,000 px wide (the page right of the sidebar) and a toast 320 px wide.
const BAND: span = { left: 250, right: 1250 }

describe('the spot for a toast in the band under the header', () => {
  it.each([
    ['nothing in the way: at the right edge', [], { left: 930, width: 320 }],
    ['a page button at the right: just left of it', [{ left: 1100, right: 1250 }], { left: 780, width: 320 }],
    ['the counter: Day Open at the left, the clock is no control', [{ left: 400, right: 520 }], { left: 930, width: 320 }],
    ['overlapping and unsorted controls count as one', [{ left: 1000, right: 1250 }, { left: 900, right: 1050 }], { left: 580, width: 320 }],
    ['controls beyond the band are ignored', [{ left: 0, right: 240 }, { left: 1260, right: 1400 }], { left: 930, width: 320 }],
    ['no gap wide enough: the widest, narrowed to fit', [{ left: 250, right: 500 }, { left: 780, right: 1000 }, { left: 1200, right: 1250 }], { left: 500, width: 280 }],
  ] as const)('%s', (_case, blocked, spot) => {
    expect(freeSpot(blocked, BAND, 320)).toEqual(spot)
  })

  it('gives up when even the widest gap is too narrow to read', () => {
    expect(freeSpot([{ left: 250, right: 600 }, { left: 800, right: 1250 }], BAND, 320)).toBeNull()
  })
})
