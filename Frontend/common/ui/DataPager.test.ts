import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import DataPager from './DataPager.vue'

describe('DataPager', () => {
  it('shows the footer figures and asks only for pages that exist', async () => {
    const pager = mount(DataPager, { props: { page: 10, count: 1000, pageSize: 50, noun: 'sales' } })
    expect(pager.text()).toContain('Showing 451 to 500 of 1000 sales')
    const labels = pager.findAll('.page-link').map((b) => b.text())
    expect(labels).toEqual(['', 'Prev', '1', '...', '9', '10', '11', '...', '20', 'Next', ''])
    await pager.findAll('.page-link')[3].trigger('click') // the ellipsis
    await pager.find('[title="Last Page"]').trigger('click')
    await pager.findAll('.page-link').find((b) => b.text() === '9')!.trigger('click')
    await pager.find('[aria-current="page"]').trigger('click')
    expect(pager.emitted('update:page')).toEqual([[20], [9]])
  })

  it.each([
    ['numbered', { form: 'numbered' }, ['First Page', 'Prev', '1', '...', '5', '6', '7', '...', '12', 'Next', 'Last Page']],
    ['arrows', { form: 'arrows' }, ['‹', '1', '...', '5', '6', '7', '...', '12', '›']],
    ['arrows in a window of two', { form: 'arrows', around: 2 }, ['‹', '1', '...', '4', '5', '6', '7', '8', '...', '12', '›']],
  ] as const)('%s: the buttons in order (by text, else tooltip), and previous and next step one page', async (_form, props, labels) => {
    const pager = mount(DataPager, { props: { page: 6, count: 120, pageSize: 10, ...props } })
    const buttons = pager.findAll('button')
    expect(buttons.map((b) => b.text() || b.attributes('title'))).toEqual(labels)
    if (props.form === 'arrows') expect([buttons[0].attributes('aria-label'), buttons.at(-1)!.attributes('aria-label')]).toEqual(['Previous Page', 'Next Page'])
    await buttons[props.form === 'arrows' ? 0 : 1].trigger('click')
    await buttons.at(props.form === 'arrows' ? -1 : -2)!.trigger('click')
    expect(pager.emitted('update:page')).toEqual([[5], [7]])
  })

  it('disables the backward buttons on the first page and the forward ones on the last', () => {
    const first = mount(DataPager, { props: { page: 1, count: 120, pageSize: 50 } })
    expect(first.find('[title="First Page"]').attributes('disabled')).toBeDefined()
    expect(first.find('[title="Last Page"]').attributes('disabled')).toBeUndefined()
    const last = mount(DataPager, { props: { page: 3, count: 120, pageSize: 50 } })
    expect(last.text()).toContain('Showing 101 to 120 of 120 records')
    expect(last.find('[title="Last Page"]').attributes('disabled')).toBeDefined()
  })

  it('compact: the range with a dash, and previous and next around "Page p of c" only when there is more than one page', async () => {
    const pager = mount(DataPager, {
      props: { form: 'compact', page: 3, count: 25, pageSize: 10, noun: 'operations', previousTitle: 'Previous 10 operations', nextTitle: 'Next 10 operations' },
    })
    expect(pager.text()).toContain('Showing 21–25 of 25 operations')
    expect(pager.text()).toContain('Page 3 of 3')
    expect(pager.find('[title="Next 10 operations"]').attributes('disabled')).toBeDefined()
    await pager.find('[title="Previous 10 operations"]').trigger('click')
    expect(pager.emitted('update:page')).toEqual([[2]])
    const single = mount(DataPager, { props: { form: 'compact', page: 1, count: 7, pageSize: 10, noun: 'operations' } })
    expect(single.text()).toBe('Showing 1–7 of 7 operations')
  })

  it("pages a server's list by the page count it was given, and asks for nothing while a page loads", async () => {
    const pager = mount(DataPager, { props: { page: 3, pages: 3, count: 45, pageSize: 20, noun: 'logs', form: 'stepped' } })
    expect(pager.text()).toContain('Showing 41 to 45 of 45 logs')
    expect(pager.findAll('.page-link').map((b) => b.text())).toEqual(['Previous', 'Page 3 of 3', 'Next'])
    expect(pager.findAll('button').at(-1)!.attributes('disabled')).toBeDefined()
    await pager.findAll('button')[0].trigger('click')
    await pager.setProps({ page: 2, disabled: true })
    expect(pager.findAll('button').every((b) => b.attributes('disabled') !== undefined)).toBe(true)
    await pager.findAll('button')[1].trigger('click')
    expect(pager.emitted('update:page')).toEqual([[2]])
  })

  it('stepped without single-page steps: only the summary while one page holds every row', async () => {
    const pager = mount(DataPager, { props: { page: 1, count: 8, pageSize: 8, noun: 'entries', form: 'stepped', singlePageSteps: false } })
    expect(pager.text()).toBe('Showing 1 to 8 of 8 entries')
    await pager.setProps({ count: 9 })
    expect(pager.findAll('.page-link').map((b) => b.text())).toEqual(['Previous', 'Page 1 of 2', 'Next'])
  })

  it('takes its summary from the owner when given', () => {
    const pager = mount(DataPager, { props: { page: 1, pages: 1, count: 0, pageSize: 20, form: 'stepped' }, slots: { summary: 'Showing 0 of 0 events' } })
    expect(pager.find('.data-pager-summary').text()).toBe('Showing 0 of 0 events')
  })
})
