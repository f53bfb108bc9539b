/** The first of the values that is present (not missing and not null). */
export function firstPresent(...values: unknown[]): unknown {
  return values.find((value) => value !== undefined && value !== null)
}
