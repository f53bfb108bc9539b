/** The business settings as GET "/settings" answers them (a bare body, not wrapped in `data`). */
export interface receipt_settings {
  return_policy?: unknown
  address?: unknown
  phone?: unknown
  [key: string]: unknown
}

export interface settings {
  receipt_settings?: receipt_settings | null
  receipt_header?: unknown
  receipt_footer?: unknown
}

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '')

/** The return-policy line of a receipt: the template's policy, else the footer, else nothing. */
export function returnPolicyOf(body: unknown): string {
  if (!body || typeof body !== 'object') return ''
  const reply = body as settings
  const template = reply.receipt_settings && typeof reply.receipt_settings === 'object' ? reply.receipt_settings : {}
  return text(template.return_policy) || text(reply.receipt_footer)
}
