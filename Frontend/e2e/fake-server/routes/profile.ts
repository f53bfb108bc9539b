import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'

/** The signed-in user's own profile and password. */

const field = (req: FakeRequest, name: string): string => {
  const value = (req.body as Record<string, unknown> | undefined)?.[name]
  return typeof value === 'string' ? value : ''
}

function invalid(errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message: Object.values(errors)[0][0], errors } }
}

function updateProfile(req: FakeRequest, db: FakeDb): FakeReply {
  const errors: Record<string, string[]> = {}
  const name = field(req, 'name').trim()
  const email = field(req, 'email').trim()
  if (!name) errors.name = ['The name field is required.']
  if (!email) errors.email = ['The email field is required.']
  else if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) errors.email = ['The email must be a valid email address.']
  else if (db.users.some((u) => u.id !== req.user!.id && u.email.toLowerCase() === email.toLowerCase())) errors.email = ['The email has already been taken.']
  if (Object.keys(errors).length) return invalid(errors)
  const user = req.user!
  Object.assign(user, { name, email, phone: field(req, 'phone'), business_name: field(req, 'business_name'), notes: field(req, 'notes') })
  const { password: _secret, ...shown } = user
  return { body: { data: shown, message: 'Profile updated successfully.' } }
}

function changePassword(req: FakeRequest): FakeReply {
  const user = req.user!
  if (field(req, 'current_password') !== user.password) return invalid({ current_password: ['The current password is incorrect.'] })
  const next = field(req, 'new_password')
  if (next.length < 8) return invalid({ new_password: ['The new password must be at least 8 characters.'] })
  if (next !== field(req, 'new_password_confirmation')) return invalid({ new_password: ['The new password confirmation does not match.'] })
  user.password = next
  return { body: { message: 'Password changed successfully.' } }
}

export const profileRoutes: FakeRoute[] = [
  { method: 'PUT', path: '/profile', handler: updateProfile },
  { method: 'PUT', path: '/profile/password', handler: changePassword },
]
