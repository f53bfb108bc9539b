/**
 * The user-facing message of a failed request, built from the server's error
 * body ({ message, errors, error }) in one of the fixed orders the stores use,
 * with the caller's fallback sentence last.
 *
 *  M   message
 *  EM  errors (every value flattened one level, joined by single spaces), else message
 *  EEM errors, else error, else message
 *  E2  error, else message
 */
export type MessageOrder = 'M' | 'EM' | 'EEM' | 'E2'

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
    order === 'M'
      ? [text(body.message)]
      : order === 'EM'
        ? [fromErrors, text(body.message)]
        : order === 'EEM'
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
