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
      props: { compact: true, page: 3, count: 25, pageSize: 10, noun: 'operations', previousTitle: 'Previous 10 operations', nextTitle: 'Next 10 operations' },
    })
    expect(pager.text()).toContain('Showing 21–25 of 25 operations')
    expect(pager.text()).toContain('Page 3 of 3')
    expect(pager.find('[title="Next 10 operations"]').attributes('disabled')).toBeDefined()
    await pager.find('[title="Previous 10 operations"]').trigger('click')
    expect(pager.emitted('update:page')).toEqual([[2]])
    const single = mount(DataPager, { props: { compact: true, page: 1, count: 7, pageSize: 10, noun: 'operations' } })
    expect(single.text()).toBe('Showing 1–7 of 7 operations')
  })
})
