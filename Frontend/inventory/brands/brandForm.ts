import type { action_result, brand, product } from '@/retail/types'
import type { page_outcome } from '../products/quickRestock'

/** Brand cards and the brand form: the logo letter, product counts, and the body a save sends. */

export interface brand_form {
  name: string
  description: string
  imageFile: File | null
  imagePreview: string
}

export interface brand_writer {
  addBrand(data: unknown): Promise<action_result>
  updateBrand(id: unknown, data: unknown): Promise<action_result>
}

export function emptyBrandForm(): brand_form {
  return { name: '', description: '', imageFile: null, imagePreview: '' }
}

export function brandFormFrom(record: brand): brand_form {
  return { name: String(record.name ?? ''), description: String(record.description ?? ''), imageFile: null, imagePreview: String(record.image ?? '') }
}

/** The letter a brand without a logo shows: its first letter, "B" without a name. */
export function brandInitial(name: unknown): string {
  const first = String(name ?? '').trim().charAt(0)
  return first ? first.toUpperCase() : 'B'
}

export function productsPerBrand(products: readonly product[]): Map<string, number> {
  const counts = new Map<string, number>()
  for (const p of products) {
    const name = String(p.brand ?? '')
    counts.set(name, (counts.get(name) ?? 0) + 1)
  }
  return counts
}

/** A new logo goes up as a multipart form; an edit without one sends the current picture back as `image`. */
export function brandBody(form: brand_form, editing: boolean): FormData | Record<string, unknown> {
  const name = form.name.trim()
  if (!editing || form.imageFile) {
    const body = new FormData()
    body.append('name', name)
    if (form.description !== '') body.append('description', form.description)
    if (form.imageFile) body.append('image', form.imageFile)
    return body
  }
  return { name, description: form.description, image: form.imagePreview || '' }
}

export async function saveBrandForm(store: brand_writer, form: brand_form, editingId: number | string | null): Promise<page_outcome> {
  if (!form.name.trim()) return { done: false, kind: 'error', message: 'Brand name is required.' }
  const editing = editingId !== null && editingId !== undefined
  const body = brandBody(form, editing)
  const result = editing ? await store.updateBrand(editingId, body) : await store.addBrand(body)
  if (!result.success) return { done: false, kind: 'error', message: result.message || 'The brand could not be saved.' }
  return { done: true, kind: 'success', message: editing ? 'Brand updated successfully!' : 'Brand added successfully!' }
}
