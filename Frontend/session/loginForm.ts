import { onBeforeUnmount, reactive } from 'vue'
import { MessageFrom, serverMessage } from '@/common/errorMessage'
import { useAuthStore } from './auth'
import { REMEMBERED_EMAIL_KEY, readKey, removeKeys, writeKey } from './localKeys'

/** The sign-in form: fields, messages and the submit that signs in through the `auth` store. */

export const LOGIN_MESSAGES = {
  emailMissing: 'Please enter your email.',
  passwordMissing: 'Please enter your password.',
  success: 'Sign in successful.',
  failure: 'Invalid credentials or server error.',
} as const

/** The pause between the success message and leaving the screen. */
export const LEAVE_DELAY_MS = 800

export function useLoginForm(leave: () => void) {
  const auth = useAuthStore()
  const remembered = readKey(REMEMBERED_EMAIL_KEY)
  const form = reactive({
    email: remembered ?? '',
    password: '',
    remember: remembered !== null,
    passwordVisible: false,
    loading: false,
    emailError: '',
    passwordError: '',
    successMessage: '',
    errorMessage: '',
  })

  let leaveTimer: ReturnType<typeof setTimeout> | null = null
  onBeforeUnmount(() => {
    if (leaveTimer) clearTimeout(leaveTimer)
  })

  function validate(email: string): boolean {
    form.emailError = email === '' ? LOGIN_MESSAGES.emailMissing : ''
    form.passwordError = form.password === '' ? LOGIN_MESSAGES.passwordMissing : ''
    return form.emailError === '' && form.passwordError === ''
  }

  async function submit(): Promise<void> {
    // Nothing to do while a sign-in runs or after one succeeded and the screen is about to leave.
    if (form.loading || leaveTimer) return
    form.emailError = form.passwordError = form.successMessage = form.errorMessage = ''
    // A phone number is accepted as typed: the server decides what the text names.
    const email = form.email.trim()
    if (!validate(email)) return
    // Remembered (or forgotten) before the request, whatever its outcome.
    if (form.remember) writeKey(REMEMBERED_EMAIL_KEY, email)
    else removeKeys(REMEMBERED_EMAIL_KEY)
    form.loading = true
    try {
      await auth.login({ email, password: form.password })
      form.successMessage = LOGIN_MESSAGES.success
      leaveTimer = setTimeout(leave, LEAVE_DELAY_MS)
    } catch (error) {
      form.errorMessage = serverMessage(error, MessageFrom.message, LOGIN_MESSAGES.failure)
    } finally {
      form.loading = false
    }
  }

  return { form, submit }
}
