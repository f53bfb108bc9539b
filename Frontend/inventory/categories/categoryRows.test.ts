// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { category, product, subcategory } from '@/retail/types'
import { categoryRows, emptyCategoryFilters, productUsage, subcategoryChoices, type category_filters } from './categoryRows'

const categories: category[] = [
  { id: 1, name: 'Grocery', description: 'Staples' },
  { id: 2, name: 'Beverages', description: 'Drinks', image: '/demo/categories/bev.svg' },
  { id: 3, name: 'Household', status: 0 as unknown as string },
]
const subcategories: subcategory[] = [
  { id: 11, name: 'Rice', category_id: 1 },
  { id: 12, name: 'Tea', category: { id: 2, name: 'Beverages' }, description: 'Black and green' },
  { id: 13, name: 'Juice', category_id: '2', is_active: 0 },
  { id: 14, name: 'Snacks' }, // no id, no embedded category: linked only through products
  { id: 15, name: 'Loose', category: { name: 'Old Dept' } }, // belongs to no listed category
  { id: 16, name: 'Spare' }, // nothing links it
]
const products = [
  { id: 1, name: 'Basmati', category: 'Grocery', subcategory: 'Rice', image: '' },
  { id: 2, name: 'Atta', category: 'Grocery', subcategory: '', image: '/demo/products/atta.webp' },
  { id: 3, name: 'Nimko', category: 'Grocery', subcategory: 'Snacks', image: '/demo/products/nimko.webp' },
  { id: 4, name: 'Crisps', category: 'Household', subcategory: 'Snacks', image: '' },
  { id: 5, name: 'Tapal', category: 'Beverages', subcategory: 'Tea', image: '/demo/products/tea.webp' },
] as unknown as product[]
const usage = productUsage(products)

const list = (filters: Partial<category_filters> = {}) =>
  categoryRows(categories, subcategories, usage, { ...emptyCategoryFilters(), ...filters }).map(
    (r) => `${r.displayName} (${r.parentCategoryName || '-'})`,
  )

describe('the category list', () => {
  it('lists each category with its subcategories, then those that belong to none', () => {
    expect(list()).toEqual([
      'Grocery (-)', '— Rice (Grocery)', '— Snacks (Grocery)',
      'Beverages (-)', '— Tea (Beverages)', '— Juice (Beverages)',
      'Household (-)', '— Snacks (Household)',
      '— Loose (Old Dept)', '— Spare (Unassigned)',
    ])
  })

  it.each<[string, Partial<category_filters>, string[]]>([
    ['type parent', { type: 'parent' }, ['Grocery (-)', 'Beverages (-)', 'Household (-)']],
    ['type sub with the search matching a category name', { type: 'sub', search: 'BEVER' }, ['— Tea (Beverages)', '— Juice (Beverages)']],
    ['a search in a description', { search: 'green' }, ['— Tea (Beverages)']],
    ['the subcategory filter without a type: categories without a passing subcategory are left out', { subcategory: 'Snacks' },
      ['Grocery (-)', '— Snacks (Grocery)', 'Household (-)', '— Snacks (Household)']],
    ['type parent with a subcategory filter lists nothing', { type: 'parent', subcategory: 'Tea' }, []],
    ['a parent filter hides the unattached', { parent: 'Beverages' }, ['Beverages (-)', '— Tea (Beverages)', '— Juice (Beverages)']],
    ['inactive records', { status: 'inactive' }, ['— Juice (Beverages)', 'Household (-)']],
    ['active records', { status: 'active', parent: 'Household' }, ['— Snacks (Household)']],
    ['an unattached subcategory by its own name', { search: 'spare' }, ['— Spare (Unassigned)']],
  ])('%s', (_label, filters, rows) => {
    expect(list(filters)).toEqual(rows)
  })

  it('counts products by name and takes a picture from the first product that has one', () => {
    const rows = categoryRows(categories, subcategories, usage, emptyCategoryFilters())
    const row = (key: string) => rows.find((r) => r.uniqueKey === key)!
    expect([row('cat-1').productCount, row('cat-1').childCount, row('cat-1').image]).toEqual([3, 2, '/demo/products/atta.webp'])
    expect([row('cat-2').image, row('sub-12-2').image, row('sub-12-2').parentId]).toEqual(['/demo/categories/bev.svg', '/demo/products/tea.webp', 2])
    // A subcategory counts its products whatever their category.
    expect([row('sub-14-1').productCount, row('sub-14-3').productCount]).toEqual([2, 2])
    expect([row('cat-3').status, row('sub-16').image, row('sub-16').parentId]).toEqual([false, '', null])
  })

  it('offers the subcategories of the chosen parent, else all', () => {
    expect(subcategoryChoices('Grocery', categories, subcategories, usage).map((s) => s.name)).toEqual(['Rice', 'Snacks'])
    expect(subcategoryChoices('', categories, subcategories, usage)).toHaveLength(6)
  })
})
