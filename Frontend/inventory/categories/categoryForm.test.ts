// @vitest-environment node
import { describe, expect, it, vi } from 'vitest'
import { categoryFormFrom, emptyCategoryForm, saveCategoryForm, type category_form } from './categoryForm'
import type { category_row } from './categoryRows'

const ok = () => vi.fn(async () => ({ success: true }))
const store = () => ({ addCategory: ok(), updateCategory: ok(), addSubcategory: ok(), updateSubcategory: ok() })

describe('saving the category form', () => {
  it.each<[string, Partial<category_form>, string, unknown[], string]>([
    ['a new category', { name: ' Frozen ', description: 'Cold' }, 'addCategory', [{ name: 'Frozen', description: 'Cold' }], 'Category created successfully!'],
    ['a new subcategory with a parent', { name: 'Ice Cream', categoryType: 'sub', parentCategory: 4 }, 'addSubcategory', [{ name: 'Ice Cream', category_id: 4, description: '' }], 'Category created successfully!'],
    ['a new subcategory without a parent', { name: 'Misc', categoryType: 'sub' }, 'addSubcategory', [{ name: 'Misc', category_id: null, description: '' }], 'Category created successfully!'],
    ['an edited category', { id: 3, isEdit: true, name: 'Drinks' }, 'updateCategory', [3, { name: 'Drinks', description: '' }], 'Category updated successfully!'],
    ['an edited subcategory', { id: 12, isEdit: true, name: 'Tea', categoryType: 'sub', parentCategory: 2 }, 'updateSubcategory', [12, { name: 'Tea', category_id: 2, description: '' }], 'Category updated successfully!'],
  ])('%s goes to its own kind', async (_label, fields, action, args, message) => {
    const s = store()
    expect(await saveCategoryForm(s, { ...emptyCategoryForm(), ...fields })).toEqual({ done: true, kind: 'success', message })
    expect(s[action as keyof typeof s]).toHaveBeenCalledWith(...args)
    expect(Object.values(s).filter((fn) => fn.mock.calls.length > 0)).toHaveLength(1)
  })

  it('refuses an empty name and shows the store’s message on failure', async () => {
    const s = { ...store(), addCategory: vi.fn(async () => ({ success: false, message: 'Error adding category' })) }
    expect(await saveCategoryForm(s, { ...emptyCategoryForm(), name: ' ' })).toEqual({ done: false, kind: 'error', message: 'Category name is required.' })
    expect(await saveCategoryForm(s, { ...emptyCategoryForm(), name: 'X' })).toEqual({ done: false, kind: 'error', message: 'Error adding category' })
  })

  it('fills an edit from a subcategory row with its level and parent', () => {
    const row = { id: 12, name: 'Tea', rawType: 'sub', parentId: 2, description: 'Leaf', status: true } as category_row
    expect(categoryFormFrom(row)).toEqual({ id: 12, isEdit: true, name: 'Tea', categoryType: 'sub', parentCategory: 2, description: 'Leaf', status: true })
  })
})
