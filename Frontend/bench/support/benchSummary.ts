import type { bench_target, figure_line } from './figures'

/**
 * The table `make bench` ends with: every figure of every engine over the
 * consecutive runs, its spread, and whether its target held in each of them.
 * A target met in one run and missed in another is not met.
 */

export interface summary_row {
  figure: string
  engine: string
  unit: string
  /** the figure in each run, in run order; null where a run did not measure it */
  values: (number | null)[]
  target?: bench_target
  /** true when every run measured it within its target; null without a target */
  met: boolean | null
}

export function parseFigureLines(text: string): figure_line[] {
  const lines: figure_line[] = []
  for (const raw of text.split('\n')) {
    if (!raw.trim()) continue
    try {
      const line = JSON.parse(raw) as figure_line
      if (typeof line.figure === 'string' && typeof line.value === 'number') lines.push(line)
    } catch {
      // A line cut short by a run that was stopped is not a figure.
    }
  }
  return lines
}

function withinTarget(value: number, target: bench_target, chromium: number | undefined): boolean {
  if (target.below !== undefined && !(value < target.below)) return false
  if (target.atMost !== undefined && !(value <= target.atMost)) return false
  if (target.timesChromium !== undefined && !(chromium !== undefined && value <= target.timesChromium * chromium)) return false
  return true
}

export function summarise(lines: readonly figure_line[], runs: number): summary_row[] {
  const rows = new Map<string, summary_row>()
  const chromium = new Map<string, number>()
  for (const line of lines) {
    if (line.engine === 'Chromium') chromium.set(`${line.figure}\n${line.run}`, line.value)
    const key = `${line.figure}\n${line.engine}`
    let row = rows.get(key)
    if (!row) {
      row = { figure: line.figure, engine: line.engine, unit: line.unit, values: new Array(runs).fill(null), target: line.target, met: null }
      rows.set(key, row)
    }
    if (line.run >= 1 && line.run <= runs) row.values[line.run - 1] = line.value
  }
  for (const row of rows.values()) {
    const target = row.target
    if (!target) continue
    row.met = row.values.every((value, index) => value !== null && withinTarget(value, target, chromium.get(`${row.figure}\n${index + 1}`)))
  }
  return [...rows.values()]
}

const number = (value: number) => (Math.abs(value) >= 100 ? value.toFixed(0) : value.toFixed(2))

function targetText(target: bench_target | undefined, unit: string): string {
  if (!target) return ''
  const parts: string[] = []
  if (target.below !== undefined) parts.push(`< ${number(target.below)} ${unit}`)
  if (target.atMost !== undefined) parts.push(`<= ${number(target.atMost)} ${unit}`)
  if (target.timesChromium !== undefined) parts.push(`<= ${target.timesChromium}x Chromium`)
  return parts.join(', ')
}

export function summaryText(rows: readonly summary_row[], runs: number): string {
  const out = [`Bench summary over ${runs} consecutive run${runs === 1 ? '' : 's'} (each run's figure, the spread, the target):`]
  for (const row of rows) {
    const measured = row.values.filter((value): value is number => value !== null)
    const values = row.values.map((value) => (value === null ? '-' : number(value))).join(' / ')
    const spread = measured.length > 1 ? ` (spread ${number(Math.max(...measured) - Math.min(...measured))})` : ''
    const verdict = row.met === null ? '' : row.met ? '  met' : '  MISSED'
    const target = targetText(row.target, row.unit)
    out.push(`  ${row.figure} [${row.engine}]: ${values} ${row.unit}${spread}${target ? `; target ${target}` : ''}${verdict}`)
  }
  const judged = rows.filter((row) => row.met !== null)
  out.push(`Targets met in every run: ${judged.filter((row) => row.met).length} of ${judged.length}`)
  return out.join('\n')
}
