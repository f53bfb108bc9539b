/**
 * A counter that moves on whenever the session changes hands (logout, a new
 * sign-in, a demo starting or ending). A store notes the generation when it
 * sends a request and drops the reply when the generation has moved on, so
 * that no store ever shows data of an earlier session.
 */
let generation = 0

export function sessionGeneration(): number {
  return generation
}

export function bumpSessionGeneration(): void {
  generation += 1
}

/** Notes the current generation; the returned check is true while it is still current. */
export function captureSession(): () => boolean {
  const noted = generation
  return () => noted === generation
}
