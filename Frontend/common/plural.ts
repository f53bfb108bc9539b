/**
 * A count with its noun: the singular for exactly one ("1 product"), the
 * plural otherwise ("0 products", "2 products"). The plural defaults to the
 * singular and an "s"; nouns that do not take one pass their own.
 */
export function countOf(count: number, singular: string, plural = `${singular}s`): string {
  return `${count} ${count === 1 ? singular : plural}`
}

/** "There is 1 transfer", "There are 2 transfers": the verb agrees with the count. */
export function thereAre(count: number, singular: string, plural = `${singular}s`): string {
  return `There ${count === 1 ? 'is' : 'are'} ${countOf(count, singular, plural)}`
}

/** The word that stands for what was counted: "it" for one, "them" otherwise. */
export function themOrIt(count: number): 'it' | 'them' {
  return count === 1 ? 'it' : 'them'
}
