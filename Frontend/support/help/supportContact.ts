/**
 * Whom the help centre points to: the support lines and address of whoever
 * supports this installation, set when the interface is built
 * (`VITE_SUPPORT_EMAIL`, `VITE_SUPPORT_PHONES` as a comma-separated list,
 * `VITE_SUPPORT_WHATSAPP`). Empty unless set, so no number or address is
 * shown that nobody answers, and the support forms leave the recipient to
 * the user.
 */

export interface support_contact {
  phones: string[]
  whatsapp: string
  email: string
}

/** The hours of the support lines, shown beside them. */
export const SUPPORT_HOURS = 'Mon-Sat, 9:00 AM – 9:00 PM'

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '')

export function supportContactFrom(env: Record<string, unknown>): support_contact {
  const email = text(env.VITE_SUPPORT_EMAIL)
  return {
    phones: text(env.VITE_SUPPORT_PHONES).split(',').map((phone) => phone.trim()).filter(Boolean),
    whatsapp: text(env.VITE_SUPPORT_WHATSAPP),
    // Anything but one address would change where the mail goes: left out.
    email: /^[^\s@,;?&#]+@[^\s@,;?&#]+$/.test(email) ? email : '',
  }
}

export const SUPPORT_CONTACT: support_contact = supportContactFrom(import.meta.env)

/** True while some way to reach support is set up. */
export function hasSupportContact(contact: support_contact): boolean {
  return contact.phones.length > 0 || contact.whatsapp !== '' || contact.email !== ''
}

/** What sending a support form does, said before it is sent. */
export function mailNote(email: string): string {
  return email
    ? `Sending opens your e-mail application with this message to ${email}.`
    : 'Sending opens your e-mail application with this message. No support address is set up here: you fill in the recipient.'
}

/**
 * What happened once it was handed over: inside the desktop shell an e-mail
 * application took it ('opened'); in a browser the browser was asked to pass
 * it on ('asked'), and whether anything opened cannot be known.
 */
export function mailReadyNote(email: string, outcome: 'opened' | 'asked' = 'opened'): string {
  if (outcome === 'asked')
    return email
      ? `Your browser was asked to open this message in your e-mail application, addressed to ${email}. Press Send there to reach support.`
      : 'Your browser was asked to open this message in your e-mail application. Fill in the recipient there, then press Send.'
  return email
    ? `Your e-mail application has opened with this message to ${email}. Press Send there to reach support.`
    : 'Your e-mail application has opened with this message. Fill in the recipient there, then press Send.'
}

/** Said when no e-mail application took the message; the form keeps what was typed. */
export function mailFailureNote(email: string, failure: 'too_long' | 'not_opened'): string {
  if (failure === 'too_long') return 'This message is too long to hand to an e-mail application. Shorten it, then send it again.'
  return `No e-mail application could be opened. Your message is still here: copy it into an e-mail${email ? ` to ${email}` : ''}, or set up an e-mail application and send it again.`
}
