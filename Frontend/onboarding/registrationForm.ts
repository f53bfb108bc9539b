import { reactive } from 'vue'
import { errorBody, fieldErrors } from '@/common/errorMessage'
import { useAuthStore } from '@/session/auth'

/** The sign-up form: the new business and its owner, checked here before the server sees them. */

export const REGISTRATION_FIELDS = ['business_name', 'name', 'phone', 'email', 'password', 'password_confirmation', 'terms'] as const
export type RegistrationField = (typeof REGISTRATION_FIELDS)[number]
export type RegistrationErrors = Partial<Record<RegistrationField, string>>

export interface registration_form {
  business_name: string
  name: string
  phone: string
  email: string
  password: string
  password_confirmation: string
  terms: boolean
}

export const REGISTRATION_FAILED = 'Registration failed. Please try again.'

export function emptyRegistration(): registration_form {
  return { business_name: '', name: '', phone: '', email: '', password: '', password_confirmation: '', terms: false }
}

/** Every failed check at once, each under its own field. */
export function registrationProblems(form: registration_form): RegistrationErrors {
  const problems: RegistrationErrors = {}
  if (form.business_name.trim() === '') problems.business_name = 'Business name is required'
  if (form.name.trim() === '') problems.name = 'Name is required'
  if (form.email.trim() === '') problems.email = 'Email is required'
  if (form.password === '') problems.password = 'Password is required'
  if (form.password !== form.password_confirmation) problems.password_confirmation = 'Passwords do not match'
  if (!form.terms) problems.terms = 'You must accept the terms'
  return problems
}

/** The six fields the server registers, in the order it expects them; the terms box is not sent. */
export function registrationBody(form: registration_form): Record<string, string> {
  return {
    business_name: form.business_name,
    name: form.name,
    email: form.email,
    phone: form.phone,
    password: form.password,
    password_confirmation: form.password_confirmation,
  }
}

/**
 * What a refusal shows: the first text of each error that names a field of
 * the form under that field; when none does, the server's message (or its
 * first error) as the form's general error, so a refusal never says nothing.
 */
export function refusalMessages(error: unknown): { fields: RegistrationErrors; general: string } {
  const fields: RegistrationErrors = {}
  for (const [name, texts] of Object.entries(fieldErrors(error))) {
    if ((REGISTRATION_FIELDS as readonly string[]).includes(name)) fields[name as RegistrationField] = texts[0]
  }
  if (Object.keys(fields).length) return { fields, general: '' }
  const body = errorBody(error)
  const message = typeof body?.message === 'string' ? body.message.trim() : ''
  return { fields, general: message || firstErrorText(body?.errors) || REGISTRATION_FAILED }
}

/** The first text of an `errors` value, whether a list of messages or field name to messages. */
function firstErrorText(errors: unknown): string {
  if (!errors || typeof errors !== 'object') return typeof errors === 'string' ? errors : ''
  for (const value of Object.values(errors as Record<string, unknown>)) {
    for (const text of Array.isArray(value) ? value : [value]) {
      if (typeof text === 'string' && text.trim() !== '') return text
    }
  }
  return ''
}

export function useRegistrationForm(leave: () => void) {
  const auth = useAuthStore()
  const state = reactive({
    form: emptyRegistration(),
    errors: {} as RegistrationErrors,
    general: '',
    loading: false,
    passwordsVisible: false,
  })

  async function submit(): Promise<void> {
    if (state.loading) return
    state.errors = {}
    state.general = ''
    const problems = registrationProblems(state.form)
    if (Object.keys(problems).length) {
      state.errors = problems
      return
    }
    state.loading = true
    try {
      await auth.register(registrationBody(state.form))
      leave()
    } catch (error) {
      const { fields, general } = refusalMessages(error)
      state.errors = fields
      state.general = general
    } finally {
      state.loading = false
    }
  }

  return { state, submit }
}
