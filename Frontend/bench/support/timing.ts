/** Summary figures of timed samples, for bench pages. */

export interface timing {
  median: number
  p95: number
  max: number
  mean: number
}

export function stats(samples: readonly number[]): timing {
  const sorted = [...samples].sort((a, b) => a - b)
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]
  const mean = samples.reduce((sum, x) => sum + x, 0) / samples.length
  return { median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1], mean }
}
