import type { action_result } from '@/retail/types'
import type { page_outcome } from '../products/quickRestock'
import type { category_kind, category_row } from './categoryRows'

/** The one form for categories and subcategories, and which store action saves it. */

export interface category_form {
  id: number | string | null
  isEdit: boolean
  name: string
  categoryType: category_kind
  /** the chosen parent category's id, or empty */
  parentCategory: number | string | ''
  description: string
  status: boolean
}

export interface category_writer {
  addCategory(data: unknown): Promise<action_result>
  updateCategory(id: unknown, data: unknown): Promise<action_result>
  addSubcategory(data: unknown): Promise<action_result>
  updateSubcategory(id: unknown, data: unknown): Promise<action_result>
}

export function emptyCategoryForm(): category_form {
  return { id: null, isEdit: false, name: '', categoryType: 'parent', parentCategory: '', description: '', status: true }
}

export function categoryFormFrom(row: category_row): category_form {
  return {
    id: row.id,
    isEdit: true,
    name: row.name,
    categoryType: row.rawType === 'sub' ? 'sub' : 'parent',
    parentCategory: row.parentId ?? '',
    description: row.description,
    status: row.status,
  }
}

/**
 * Saves the form. The level of an edited record cannot change (the form
 * locks it), so an update always goes to the record's own kind and id.
 */
export async function saveCategoryForm(store: category_writer, form: category_form): Promise<page_outcome> {
  const name = form.name.trim()
  if (!name) return { done: false, kind: 'error', message: 'Category name is required.' }
  const parent = form.parentCategory === '' || form.parentCategory === null ? null : form.parentCategory
  const sub = form.categoryType === 'sub'
  const data = sub ? { name, category_id: parent, description: form.description } : { name, description: form.description }
  const result = form.isEdit
    ? sub
      ? await store.updateSubcategory(form.id, data)
      : await store.updateCategory(form.id, data)
    : sub
      ? await store.addSubcategory(data)
      : await store.addCategory(data)
  if (!result.success) return { done: false, kind: 'error', message: result.message || 'The category could not be saved.' }
  return { done: true, kind: 'success', message: form.isEdit ? 'Category updated successfully!' : 'Category created successfully!' }
}
