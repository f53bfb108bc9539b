import type { user } from '@/session/user'

/**
 * The account screen's rules: the profile form as it starts from the signed
 * in user, the role shown, and the strength of a new password.
 */

export type profile_section = 'profile' | 'security'

export interface profile_form {
  name: string
  email: string
  phone: string
  business_name: string
  notes: string
}

export interface password_form {
  current_password: string
  new_password: string
  new_password_confirmation: string
}

const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : '')

/**
 * The form as it starts. A missing phone, e-mail, business name or note stays
 * empty (the fields show samples as placeholders only), so a save never
 * stores a sample as the user's own. The business name is the signed-in
 * user's business only: the name kept in local storage after a logout may be
 * another business's, which a save would then write.
 */
export function profileFormFrom(person: user | null | undefined, demo: boolean): profile_form {
  return {
    name: text(person?.name) || (demo ? 'Demo Administrator' : 'Administrator'),
    email: text(person?.email),
    phone: text(person?.phone),
    business_name: text(person?.business_name) || text(person?.business?.name),
    notes: text(person?.notes),
  }
}

export function roleShown(person: user | null | undefined, demo: boolean): string {
  return text(person?.role) || (demo ? 'Business Owner (Demo)' : 'Business Owner')
}

export function avatarLetter(formName: string, person: user | null | undefined): string {
  return (formName || text(person?.name) || 'Administrator').charAt(0).toUpperCase()
}

export type password_strength = 0 | 1 | 2 | 3

/**
 * 0 below 8 characters; else 1, one more for a digit or any character other
 * than A–Z, a–z and 0–9, one more for both letter cases in 10 or more.
 */
export function passwordStrength(password: string): password_strength {
  if (password.length < 8) return 0
  let score = 1
  if (/[^A-Za-z]/.test(password)) score++
  if (/[A-Z]/.test(password) && /[a-z]/.test(password) && password.length >= 10) score++
  return score as password_strength
}

export const STRENGTH_LABELS: Record<password_strength, string> = {
  0: 'Too short (min 8 characters)',
  1: 'Fair',
  2: 'Good',
  3: 'Strong & Secure',
}

export function passwordsMismatch(form: password_form): boolean {
  return form.new_password !== '' && form.new_password_confirmation !== '' && form.new_password !== form.new_password_confirmation
}

/** The `tab` value of the settings page that shows a section. */
export function sectionTab(section: profile_section): string {
  return section === 'security' ? 'account-security' : 'profile'
}

/** The section a `tab` value asks for; null for a tab that names neither. */
export function sectionOfTab(tab: unknown): profile_section | null {
  if (tab === 'account-security' || tab === 'security-password') return 'security'
  if (tab === 'profile') return 'profile'
  return null
}
