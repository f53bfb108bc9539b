// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { parseFigureLines, summarise, summaryText } from './benchSummary'
import type { figure_line } from './figures'

const line = (run: number, figure: string, engine: figure_line['engine'], value: number, target?: figure_line['target']): figure_line => ({
  run,
  figure,
  engine,
  value,
  unit: 'ms',
  target,
})

describe('the bench summary over consecutive runs', () => {
  it.each([
    ['met in every run', [7.1, 7.9, 6.5], { below: 8 }, true],
    ['met in two runs of three is missed', [7.1, 8.2, 6.5], { below: 8 }, false],
    ['a limit reached is not under it', [8, 7, 7], { below: 8 }, false],
    ['at most includes the limit', [0.75, 0.7, 0.6], { atMost: 0.75 }, true],
    ['a run that did not measure it misses', [7, 7], { below: 8 }, false],
  ])('%s', (_, values, target, met) => {
    const lines = values.map((value, index) => line(index + 1, 'keystroke', 'Chromium', value, target))
    expect(summarise(lines, 3)[0].met).toBe(met)
  })

  it("judges WebKitGTK against Chromium's figure of the same run", () => {
    const target = { below: 400, timesChromium: 1.5 }
    const lines = [
      line(1, 'first render', 'Chromium', 200, { below: 400 }),
      line(1, 'first render', 'WebKitGTK', 290, target),
      line(2, 'first render', 'Chromium', 100, { below: 400 }),
      line(2, 'first render', 'WebKitGTK', 290, target),
    ]
    const [chromium, webkit] = summarise(lines, 2)
    expect(chromium.met).toBe(true)
    // 290 is within 1.5x of run 1's 200 but not of run 2's 100.
    expect(webkit.met).toBe(false)
    expect(webkit.values).toEqual([290, 290])
  })

  it('reads only whole lines and prints each figure with its runs, spread and verdict', () => {
    const text = [JSON.stringify(line(1, 'add to cart', 'WebKitGTK', 3.5, { below: 4 })), JSON.stringify(line(2, 'add to cart', 'WebKitGTK', 4.25, { below: 4 })), '{"run":3,"fig'].join('\n')
    const rows = summarise(parseFigureLines(text), 3)
    expect(summaryText(rows, 3).split('\n').slice(1)).toEqual([
      '  add to cart [WebKitGTK]: 3.50 / 4.25 / - ms (spread 0.75); target < 4.00 ms  MISSED',
      'Targets met in every run: 0 of 1',
    ])
  })
})
