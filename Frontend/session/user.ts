/** Wire records of the signed-in session. */

export interface permission_entry {
  name: string
}

/** A permission as the server lists it: the name itself or an object naming it. */
export type permission_grant = string | permission_entry

export interface role_entry {
  name: string
  permissions?: permission_grant[]
}

export interface user {
  id: number | string
  name?: string
  email?: string
  phone?: string
  role?: string | null
  roles?: role_entry[]
  permissions?: permission_grant[]
  business_id?: number | string | null
  business_name?: string
  business?: { name?: string }
  branch_id?: number | string | null
  branch_name?: string
  notes?: string
  [field: string]: unknown
}

/** The tenant as the client knows it: only its id (and, in some replies, more fields). */
export interface business {
  id: number | string
  name?: string
  [field: string]: unknown
}

/** Reply of POST "/auth/login" and "/auth/register". */
export interface login_response {
  user: user
  access_token?: string
  token?: string
  business?: business | null
}

/** The user's role: `role`, else the name of the first `roles` entry, else null. */
export function userRole(person: user | null | undefined): string | null {
  if (!person) return null
  if (person.role) return person.role
  return person.roles?.[0]?.name || null
}

/** The stored user, or null when the text is missing or not a JSON object. */
export function parseStoredUser(text: string | null): user | null {
  if (!text) return null
  try {
    const parsed: unknown = JSON.parse(text)
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as user) : null
  } catch {
    return null
  }
}
