/**
 * A count with its noun: the singular for exactly one ("1 product"), the
 * plural otherwise ("0 products", "2 products"). The plural defaults to the
 * singular and an "s"; nouns that do not take one pass their own.
 */
export function countOf(count: number, singular: string, plural = `${singular}s`): string {
  return `${count} ${count === 1 ? singular : plural}`
}
