import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import BusyButton from './BusyButton.vue'
import DialogActions from './DialogActions.vue'

describe('BusyButton', () => {
  it.each([
    ['idle', { busy: false }, 'Save Settings', false, 'bi-save'],
    ['busy: its busy label and a spinner in place of the icon', { busy: true }, 'Saving...', true, null],
    ['idle but held back by its form', { busy: false, disabled: true }, 'Save Settings', true, 'bi-save'],
  ] as const)('%s', async (_case, props, text, disabled, icon) => {
    const button = mount(BusyButton, { props: { label: 'Save Settings', busyLabel: 'Saving...', icon: 'bi-save', kind: 'primary', ...props } })
    expect(button.text()).toBe(text)
    expect(button.attributes('disabled') !== undefined).toBe(disabled)
    expect(button.find('.spinner-border').exists()).toBe(props.busy)
    const shownIcon = button.find('i.bi')
    expect(shownIcon.exists() ? shownIcon.classes().find((name) => name.startsWith('bi-')) : null).toBe(icon)
    expect(button.classes()).toEqual(['btn', 'btn-primary'])
  })

  it('keeps its label while busy when it has no busy label, and passes ids and listeners to the button', async () => {
    const clicks: string[] = []
    const button = mount(BusyButton, {
      props: { label: 'Post Payment', busy: true, type: 'submit' },
      attrs: { id: 'btn-post', 'data-testid': 'post', class: 'btn-sm', onClick: () => clicks.push('click') },
    })
    expect(button.text()).toBe('Post Payment')
    expect(button.attributes()).toMatchObject({ id: 'btn-post', 'data-testid': 'post', type: 'submit' })
    expect(button.classes()).toContain('btn-sm')
    await button.setProps({ busy: false })
    await button.trigger('click')
    expect(clicks).toEqual(['click'])
  })
})

describe('DialogActions', () => {
  it('sends the form by its submit button, and Cancel waits with it unless it stays open', async () => {
    const footer = mount(DialogActions, { props: { form: 'supplier-form', label: 'Create Supplier', busy: true } })
    const [cancel, send] = footer.findAll('button')
    expect(send.attributes()).toMatchObject({ type: 'submit', form: 'supplier-form', 'data-testid': 'supplier-form-submit' })
    expect([cancel.attributes('disabled'), send.attributes('disabled')]).toEqual(['', ''])
    await footer.setProps({ cancelOpen: true })
    expect(cancel.attributes('disabled')).toBeUndefined()
    await cancel.trigger('click')
    expect(footer.emitted('cancel')).toHaveLength(1)
  })

  it('without a form, its button emits confirm (and nothing while busy)', async () => {
    const footer = mount(DialogActions, { props: { label: 'Confirm Reversal', tone: 'danger', busy: false }, attachTo: document.body })
    const send = footer.findAll('button')[1]
    expect(send.attributes()).toMatchObject({ type: 'button' })
    expect(send.attributes('form')).toBeUndefined()
    expect(send.classes()).toContain('btn-danger')
    send.element.click()
    await footer.setProps({ busy: true })
    send.element.click()
    expect(footer.emitted('confirm')).toHaveLength(1)
    footer.unmount()
  })
})
