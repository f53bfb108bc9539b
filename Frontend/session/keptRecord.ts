/**
 * A wire record as a server keeps it. The client reads every field of a
 * record as possibly missing (and admits fields it does not name); the fake
 * server and the demo sandbox hold each named field, so they derive their
 * stored form from the client's declaration with this, narrowing a field
 * only where they keep a tighter type.
 */
export type kept<T> = {
  [K in keyof T as string extends K ? never : number extends K ? never : K]-?: Exclude<T[K], undefined>
}

/** The record with the named fields always present, the others as the client reads them. */
export type holding<T, K extends keyof T> = T & { [P in K]-?: Exclude<T[P], undefined> }
