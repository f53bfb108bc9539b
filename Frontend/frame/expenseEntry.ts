import { defineAsyncComponent } from 'vue'

/**
 * The expense form, for screens outside the expenses feature that record a
 * payment (a reminder on the notifications page). Like the route table, the
 * frame reaches it lazily: it is loaded the first time it is shown.
 */
export const ExpenseEntryDialog = defineAsyncComponent(() => import('@/expenses/form/ExpenseFormDialog.vue'))
