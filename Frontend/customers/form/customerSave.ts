import { ref } from 'vue'
import type { action_result } from '@/retail/types'
import { placeFieldErrors } from './customerForm'

/**
 * One save of a customer dialog at a time: while it runs the button is
 * disabled; a refusal leaves the dialog as typed, with the server's field
 * messages under their fields and anything else in the dialog's alert.
 */
export function useCustomerSave(fields: readonly string[]) {
  const saving = ref(false)
  const alert = ref('')
  const fieldMessages = ref<Record<string, string>>({})

  async function save(action: () => Promise<action_result>): Promise<action_result | null> {
    if (saving.value) return null
    saving.value = true
    alert.value = ''
    fieldMessages.value = {}
    try {
      const result = await action()
      if (!result.success) {
        const { byField, other } = placeFieldErrors(result.errors, fields)
        fieldMessages.value = byField
        alert.value = other.length ? other.join(' ') : Object.keys(byField).length ? '' : (result.message ?? '')
      }
      return result
    } finally {
      saving.value = false
    }
  }

  return { saving, alert, fieldMessages, save }
}
