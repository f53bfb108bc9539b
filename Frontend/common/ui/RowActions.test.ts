import { expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import RowActions, { type row_action } from './RowActions.vue'

const ACTIONS: row_action[] = [
  { key: 'edit', icon: 'bi-pencil-square', label: 'Edit Brand' },
  { key: 'delete', icon: 'bi-trash3', label: 'Delete Brand', tone: 'delete' },
]

it('names each action by title and label, holds back the disabled ones, and says which was pressed', async () => {
  const row = mount(RowActions, { props: { actions: ACTIONS, disabled: ['delete'] } })
  const buttons = row.findAll('button')
  expect(buttons.map((b) => [b.attributes('title'), b.attributes('aria-label'), b.attributes('disabled') !== undefined])).toEqual([
    ['Edit Brand', 'Edit Brand', false],
    ['Delete Brand', 'Delete Brand', true],
  ])
  expect(buttons[1].classes()).toContain('action-delete')
  await buttons[0].trigger('click')
  await buttons[1].trigger('click')
  expect(row.emitted('act')).toEqual([['edit']])
})
