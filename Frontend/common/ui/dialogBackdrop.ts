import { inject, provide, type InjectionKey } from 'vue'

/**
 * Whether a screen's dialogs dim the page behind them. A screen shown inside
 * another (the customers screen taking a payment for another screen) opens
 * its dialogs over its host without a backdrop: the host stays as it is and
 * still answers clicks beside the dialog.
 */
const DIMMED: InjectionKey<() => boolean> = Symbol('dialogs dim the page')

/** Says, for the dialogs inside the calling component, whether they dim the page. */
export function provideDialogBackdrop(dimmed: () => boolean): void {
  provide(DIMMED, dimmed)
}

/** Whether this dialog dims the page: yes unless a screen around it says otherwise. */
export function useDialogBackdrop(): () => boolean {
  return inject(DIMMED, () => true)
}
