import { readFileSync } from 'node:fs'
import { parseFigureLines, summarise, summaryText } from './benchSummary'

/** After the last of `make bench`'s runs, prints every figure over all of them. */
export function teardown(): void {
  const file = process.env.QIVO_BENCH_FIGURES
  const runs = Number(process.env.QIVO_BENCH_RUNS ?? 1)
  if (!file || Number(process.env.QIVO_BENCH_RUN ?? 1) !== runs) return
  let text = ''
  try {
    text = readFileSync(file, 'utf8')
  } catch {
    return
  }
  console.log('\n' + summaryText(summarise(parseFigureLines(text), runs), runs))
}
