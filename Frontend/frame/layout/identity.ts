import { userRole, type user } from '@/session/user'

/** Who the user menu says is signed in; the demo and a session without a user get stand-ins. */

export interface DisplayIdentity {
  name: string
  email: string
  role: string
  initial: string
}

export const DEMO_PLACEHOLDER_EMAIL = 'demo.admin@qivo.local'
export const PLACEHOLDER_EMAIL = 'admin@qivo.local'

export function displayIdentity(person: user | null, demo: boolean): DisplayIdentity {
  const name = person?.name || (demo ? 'Demo Administrator' : 'Administrator')
  return {
    name,
    email: person?.email || (demo ? DEMO_PLACEHOLDER_EMAIL : PLACEHOLDER_EMAIL),
    role: userRole(person) || (demo ? 'Store Owner (Demo)' : 'Business Owner'),
    initial: name.charAt(0).toUpperCase(),
  }
}
