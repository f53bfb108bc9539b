import { appendFileSync } from 'node:fs'

/**
 * Figures of a bench run, kept beside its printed report so that `make bench`
 * can judge every target over several consecutive runs: one JSON line per
 * figure in the file named by QIVO_BENCH_FIGURES (nothing is kept without it,
 * as when one bench file is run by hand).
 */

export type bench_engine = 'Chromium' | 'WebKitGTK' | 'shell'

/** What a figure must do: stay under a limit, stay at most at one, or stay within a factor of Chromium's same figure. */
export interface bench_target {
  below?: number
  atMost?: number
  /** WebKitGTK's figure at most this many times Chromium's in the same run */
  timesChromium?: number
}

export interface figure_line {
  run: number
  figure: string
  engine: bench_engine
  value: number
  unit: string
  target?: bench_target
}

export function recordFigure(figure: string, engine: bench_engine, value: number, target?: bench_target, unit = 'ms'): void {
  const file = process.env.QIVO_BENCH_FIGURES
  if (!file) return
  const line: figure_line = { run: Number(process.env.QIVO_BENCH_RUN ?? 1), figure, engine, value, unit, target }
  appendFileSync(file, JSON.stringify(line) + '\n')
}
