/**
 * A reply the test lets go of: a route handler awaits `held` before it
 * answers, so a request stays in flight until the test has done what it
 * must do meanwhile (a second click, a look at the busy button) and calls
 * `release`, however fast or slow the machine is.
 */
export interface HeldReply {
  readonly held: Promise<void>
  release(): void
}

export function holdReply(): HeldReply {
  let release!: () => void
  const held = new Promise<void>((resolve) => (release = resolve))
  return { held, release }
}
