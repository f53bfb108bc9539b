import { OPTION_NAME_CHARACTERS, shortDataText } from '@/common/ui/clampedText'
import type { branch } from '@/session/branchContext'
import { BRANCH_ROLES, type staff_user } from './staffRecords'

/**
 * The staff form: its values when opened, the role and branch choices the
 * business shape offers, the checks before saving and the bodies sent.
 * Passwords live only in the form; they are sent only when typed.
 */

export type branch_id = number | string

export interface staff_form {
  name: string
  email: string
  role: string
  branch_id: branch_id | null
  password: string
  confirmPassword: string
}

export interface choice<T> {
  value: T
  label: string
}

export interface staff_create_body {
  name: string
  email: string
  role: string
  branch_id: branch_id | null
  password: string
  password_confirmation: string
}

export interface staff_update_body {
  name: string
  email: string
  role: string
  branch_id: branch_id | null
  password?: string
  password_confirmation?: string
}

export const MIN_PASSWORD_LENGTH = 8

/** Every branch record counts here, inactive ones too. */
export function hasSeveralBranches(branches: readonly branch[]): boolean {
  return branches.length > 1
}

const firstBranchId = (branches: readonly branch[]): branch_id | null => (branches.length > 0 ? branches[0].id : null)

const needsBranch = (role: string) => BRANCH_ROLES.includes(role)

export function newStaffForm(branches: readonly branch[]): staff_form {
  return { name: '', email: '', role: 'Salesperson', branch_id: firstBranchId(branches), password: '', confirmPassword: '' }
}

export function editStaffForm(user: staff_user, branches: readonly branch[]): staff_form {
  const role = user.role ?? ''
  const own = user.branch_id === undefined || user.branch_id === null || user.branch_id === '' ? null : user.branch_id
  return {
    name: user.name,
    email: user.email,
    role,
    branch_id: own ?? (needsBranch(role) ? firstBranchId(branches) : null),
    password: '',
    confirmPassword: '',
  }
}

/** After a role change: a role that needs a branch gets the first one when none is chosen. */
export function withBranchForRole(form: staff_form, branches: readonly branch[]): staff_form {
  if (!needsBranch(form.role) || form.branch_id !== null || branches.length === 0) return form
  return { ...form, branch_id: firstBranchId(branches) }
}

/** The roles this screen gives: "Branch Manager" only with several branches, and the counter's salesperson. */
export function offeredRoles(severalBranches: boolean): choice<string>[] {
  return [
    ...(severalBranches ? [{ value: 'Branch Manager', label: 'Branch Manager' }] : []),
    { value: 'Salesperson', label: 'Cashier / Salesperson' },
  ]
}

/**
 * The role an edited user keeps as a choice of its own when the screen does
 * not offer it (an owner, an accountant, a branch manager of a one-branch
 * business), so that saving another field never changes it.
 */
export function preservedRole(user: staff_user | null, severalBranches: boolean): string | null {
  const role = user?.role
  if (!role) return null
  return offeredRoles(severalBranches).some((choice) => choice.value === role) ? null : role
}

export function roleChoices(severalBranches: boolean, preserved: string | null): choice<string>[] {
  const offered = offeredRoles(severalBranches)
  return preserved ? [...offered, { value: preserved, label: `${shortDataText(preserved, OPTION_NAME_CHARACTERS)} (Preserved Role)` }] : offered
}

export function branchChoices(role: string, branches: readonly branch[]): choice<branch_id | null>[] {
  const everyBranch = needsBranch(role) ? [] : [{ value: null, label: 'All Branches (Business Wide)' }]
  return [...everyBranch, ...branches.map((record) => ({ value: record.id, label: shortDataText(record.name, OPTION_NAME_CHARACTERS) }))]
}

/** Characters as a person counts them, not UTF-16 units. */
const length = (value: string) => [...value].length

/** The first check the form fails, as its message; null when it may be sent. */
export function staffFormProblem(form: staff_form, editing: boolean): string | null {
  if (!form.name.trim() || !form.email.trim()) return 'Please provide a full name and email address.'
  if (needsBranch(form.role) && form.branch_id === null) return `Please select an assigned branch for ${form.role}.`
  if (!editing || form.password !== '') {
    if (length(form.password) < MIN_PASSWORD_LENGTH) return 'Password must be at least 8 characters.'
    if (form.password !== form.confirmPassword) return 'Passwords do not match.'
  }
  return null
}

export function createStaffBody(form: staff_form): staff_create_body {
  return {
    name: form.name.trim(),
    email: form.email.trim(),
    role: form.role,
    branch_id: form.branch_id,
    password: form.password,
    password_confirmation: form.confirmPassword,
  }
}

/** The password keys only when a new password was typed. */
export function updateStaffBody(form: staff_form): staff_update_body {
  const body: staff_update_body = { name: form.name.trim(), email: form.email.trim(), role: form.role, branch_id: form.branch_id }
  if (form.password !== '') {
    body.password = form.password
    body.password_confirmation = form.confirmPassword
  }
  return body
}
