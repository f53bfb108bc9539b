/**
 * The user-facing message of a failed request, built from the server's error
 * body ({ message, errors, error }) in one of the fixed orders the stores use,
 * with the caller's fallback sentence last. Callers name the order through
 * `MessageFrom`.
 */
export type MessageOrder = 'M' | 'EM' | 'EEM' | 'E2'

/** Which parts of the server's error body a message is read from, first found wins; the fallback comes last. */
export const MessageFrom = {
  /** `message` */
  message: 'M',
  /** `errors` (every value flattened one level, joined by single spaces), else `message` */
  fieldErrorsOrMessage: 'EM',
  /** `errors`, else `error`, else `message` */
  fieldErrorsOrErrorOrMessage: 'EEM',
  /** `error`, else `message` */
  errorOrMessage: 'E2',
} as const satisfies Record<string, MessageOrder>

/**
 * A request that left and got no reply at all (refused, cut off, no
 * network), as opposed to an error reply or a request that never left.
 */
export function gotNoReply(error: unknown): boolean {
  const failure = error as { isAxiosError?: boolean; response?: unknown; request?: unknown; code?: string } | null
  return !!failure?.isAxiosError && !failure.response && !!failure.request && failure.code !== 'ERR_CANCELED'
}

/** What a change that got no reply is told with; whether the server acted is not known. */
export const NO_REPLY_REASON = 'the server did not reply. Check the connection and try again.'

/** The body of a failed reply, when the error carries one. */
export function errorBody(error: unknown): Record<string, unknown> | undefined {
  const data = (error as { response?: { data?: unknown } } | null)?.response?.data
  return data && typeof data === 'object' ? (data as Record<string, unknown>) : undefined
}

/** All texts of a validation `errors` object, flattened one level and joined by single spaces. */
export function joinFieldErrors(errors: unknown): string {
  if (!errors || typeof errors !== 'object') return ''
  return Object.values(errors as Record<string, unknown>)
    .flatMap((value) => (Array.isArray(value) ? value : [value]))
    .filter((text) => text !== null && text !== undefined && text !== '')
    .map(String)
    .join(' ')
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value)
}

export function serverMessage(error: unknown, order: MessageOrder, fallback: string): string {
  const body = errorBody(error)
  if (!body) return fallback
  const fromErrors = body.errors ? joinFieldErrors(body.errors) : ''
  const candidates: string[] =
    order === MessageFrom.message
      ? [text(body.message)]
      : order === MessageFrom.fieldErrorsOrMessage
        ? [fromErrors, text(body.message)]
        : order === MessageFrom.fieldErrorsOrErrorOrMessage
          ? [fromErrors, text(body.error), text(body.message)]
          : [text(body.error), text(body.message)]
  return candidates.find((candidate) => candidate !== '') ?? fallback
}

/** The server's messages per field ({ name: ["…"] }), for showing each under its field; empty when there are none. */
export function fieldErrors(error: unknown): Record<string, string[]> {
  const errors = errorBody(error)?.errors
  if (!errors || typeof errors !== 'object' || Array.isArray(errors)) return {}
  const fields: Record<string, string[]> = {}
  for (const [name, value] of Object.entries(errors as Record<string, unknown>)) {
    const texts = (Array.isArray(value) ? value : [value]).filter((t) => t !== null && t !== undefined && t !== '').map(String)
    if (texts.length) fields[name] = texts
  }
  return fields
}

/** The first sentence of a text, without its closing mark. */
function firstSentence(text: string): string {
  return text.trim().split(/[.!?](?:\s|$)/)[0].replace(/[.!?]+$/, '')
}

/**
 * The message of a failed change: the server's (in `order`) when it replied
 * with one; when no reply came, the fallback's first sentence and why ("Error
 * adding product: the server did not reply. ..."), without the rest of the
 * fallback, which may guess a cause ("Current password may be incorrect.");
 * else the fallback.
 */
export function failureMessage(error: unknown, order: MessageOrder, fallback: string): string {
  if (!gotNoReply(error)) return serverMessage(error, order, fallback)
  const lead = firstSentence(fallback)
  return lead ? `${lead}: ${NO_REPLY_REASON}` : NO_REPLY_REASON.charAt(0).toUpperCase() + NO_REPLY_REASON.slice(1)
}

/**
 * Why a request failed, to follow a prefix such as "Activation failed: ":
 * the server's `message`; the missing reply; the status of a reply without
 * a message; else the error's own text.
 */
export function failureReason(error: unknown): string {
  if (gotNoReply(error)) return NO_REPLY_REASON
  const status = (error as { response?: { status?: unknown } } | null)?.response?.status
  const own =
    typeof status === 'number'
      ? `the server replied with error ${status}.`
      : error instanceof Error && error.message
        ? error.message
        : 'the request failed.'
  return serverMessage(error, MessageFrom.message, own)
}
