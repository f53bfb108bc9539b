/**
 * A request the sandbox answers with an error status and a message, as a
 * server would: a refusal, a bad value, or a document that cannot be stored.
 */
export class DemoRequestError extends Error {
  constructor(
    readonly status: number,
    message: string,
    readonly code?: string,
    /** field name to its messages, as a server's 422 carries them */
    readonly errors?: Record<string, string[]>,
  ) {
    super(message)
    this.name = 'DemoRequestError'
  }
}

export const DEMO_UNSUPPORTED_MESSAGE = 'This action is not available in Demo mode.'
export const DEMO_UNSUPPORTED_CODE = 'DEMO_UNSUPPORTED_OPERATION'

export function unsupportedInDemo(): DemoRequestError {
  return new DemoRequestError(400, DEMO_UNSUPPORTED_MESSAGE, DEMO_UNSUPPORTED_CODE)
}
