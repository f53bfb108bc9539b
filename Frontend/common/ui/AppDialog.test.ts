import { afterEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick, ref } from 'vue'
import { mount, type VueWrapper } from '@vue/test-utils'
import AppDialog from './AppDialog.vue'

/** A page with an opener button and, while open, a dialog of the given content. */
function page(body: () => unknown, props: Record<string, unknown> = {}) {
  const open = ref(false)
  const Page = defineComponent({
    setup: () => () =>
      h('div', [
        h('button', { id: 'opener', onClick: () => (open.value = true) }, 'Open'),
        open.value ? h(AppDialog, { title: 'Dialog', ...props, onClose: () => (open.value = false) }, { default: body }) : null,
      ]),
  })
  return { wrapper: mount(Page, { attachTo: document.body }), open }
}

let mounted: VueWrapper | null = null
afterEach(() => {
  mounted?.unmount()
  mounted = null
  document.body.innerHTML = ''
})

const active = () => document.activeElement as HTMLElement | null
const press = (key: string, shiftKey = false) => document.dispatchEvent(new KeyboardEvent('keydown', { key, shiftKey, bubbles: true }))

async function openDialog(body: () => unknown, props: Record<string, unknown> = {}) {
  const made = page(body, props)
  mounted = made.wrapper
  document.getElementById('opener')!.focus()
  made.open.value = true
  await nextTick()
  await nextTick()
  return made
}

const form = () => [
  h('p', 'Enter the amounts.'),
  h('input', { id: 'hidden-field', type: 'hidden' }),
  h('input', { id: 'disabled-field', disabled: true }),
  h('input', { id: 'first-field' }),
  h('select', { id: 'second-field' }, [h('option', 'a')]),
  h('button', { id: 'last-button' }, 'Save'),
]

describe('the dialog and the keyboard', () => {
  it.each<[string, () => unknown, Record<string, unknown>, string]>([
    ['its first field', form, {}, 'first-field'],
    ['the element it names', form, { initialFocus: '#second-field' }, 'second-field'],
    ['itself when it has no field, so that an Enter presses no button', () => [h('button', { id: 'only-button' }, 'Resume')], {}, 'the-card'],
  ])('opens with the focus on %s', async (_case, body, props, focused) => {
    await openDialog(body, { dialogId: 'the-card', ...props })
    expect(active()?.id).toBe(focused)
  })

  it('keeps Tab and Shift+Tab inside while open, the close button included', async () => {
    await openDialog(form)
    const card = document.querySelector<HTMLElement>('[role="dialog"]')!
    document.getElementById('last-button')!.focus()
    press('Tab')
    expect(active()).toBe(card.querySelector('.btn-close'))
    press('Tab', true)
    expect(active()?.id).toBe('last-button')
    // Focus that strayed outside is brought back in.
    document.getElementById('opener')!.focus()
    press('Tab')
    expect(card.contains(active())).toBe(true)
  })

  it('lets only the dialog opened last keep Tab and answer Escape', async () => {
    const inner = ref(false)
    const closed: string[] = []
    const Page = defineComponent({
      setup: () => () =>
        h('div', [
          h(AppDialog, { title: 'Outer', dialogId: 'outer', onClose: () => closed.push('outer') }, { default: () => [h('input', { id: 'outer-field' })] }),
          inner.value ? h(AppDialog, { title: 'Inner', dialogId: 'inner', onClose: () => (closed.push('inner'), (inner.value = false)) }, { default: () => [h('input', { id: 'inner-field' })] }) : null,
        ]),
    })
    mounted = mount(Page, { attachTo: document.body })
    inner.value = true
    await nextTick()
    await nextTick()
    expect(active()?.id).toBe('inner-field')
    press('Tab')
    expect(document.getElementById('inner')!.contains(active())).toBe(true)
    press('Escape')
    await nextTick()
    expect(closed).toEqual(['inner'])
    // Closed over another dialog, the focus goes back to where it was inside that one.
    expect(active()?.id).toBe('outer-field')
  })

  it.each([
    ['back to what held it before', undefined, 'opener'],
    ['where the owner says', 'elsewhere', 'elsewhere'],
  ])('gives the focus, once closed, %s', async (_case, target, expected) => {
    const elsewhere = document.createElement('input')
    elsewhere.id = 'elsewhere'
    document.body.append(elsewhere)
    const returnFocus = target ? vi.fn(() => elsewhere.focus()) : null
    const made = await openDialog(form, { returnFocus })
    expect(active()?.id).toBe('first-field')
    press('Escape')
    await nextTick()
    expect(made.open.value).toBe(false)
    expect(active()?.id).toBe(expected)
    if (returnFocus) expect(returnFocus).toHaveBeenCalledTimes(1)
  })
})
