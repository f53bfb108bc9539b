// @vitest-environment node
import { describe, expect, it, vi } from 'vitest'
import { brandBody, brandInitial, saveBrandForm, type brand_form } from './brandForm'

const logo = new File(['png'], 'logo.png', { type: 'image/png' })
const entries = (body: FormData | Record<string, unknown>) =>
  body instanceof FormData ? [...body.entries()].map(([k, v]) => [k, typeof v === 'string' ? v : (v as File).name]) : body

describe('the brand form', () => {
  it.each<[string, Partial<brand_form>, boolean, unknown]>([
    ['a new brand with a logo', { name: ' Zest ', description: 'Juices', imageFile: logo }, false, [['name', 'Zest'], ['description', 'Juices'], ['image', 'logo.png']]],
    ['a new brand without description or logo', { name: 'Zest' }, false, [['name', 'Zest']]],
    ['an edit with a new logo', { name: 'Zest', imageFile: logo, imagePreview: 'data:image/png;base64,AA' }, true, [['name', 'Zest'], ['image', 'logo.png']]],
    ['an edit keeping the logo sends its path back', { name: 'Zest', description: '', imagePreview: '/storage/brands/z.png' }, true, { name: 'Zest', description: '', image: '/storage/brands/z.png' }],
    ['an edit of a brand without logo', { name: 'Zest' }, true, { name: 'Zest', description: '', image: '' }],
  ])('%s', (_label, fields, editing, body) => {
    expect(entries(brandBody({ name: '', description: '', imageFile: null, imagePreview: '', ...fields }, editing))).toEqual(body)
  })

  it.each([
    ['Pelaro', 'P'],
    ['  ovanti', 'O'],
    ['', 'B'],
    [null, 'B'],
  ])('the logo letter of %j is %s', (name, letter) => {
    expect(brandInitial(name)).toBe(letter)
  })

  it('refuses an empty name before any request and shows the store’s refusal', async () => {
    const store = { addBrand: vi.fn(async () => ({ success: false, message: 'The brand name has already been taken.' })), updateBrand: vi.fn() }
    const form = { name: '  ', description: '', imageFile: null, imagePreview: '' }
    expect(await saveBrandForm(store, form, null)).toEqual({ done: false, kind: 'error', message: 'Brand name is required.' })
    expect(store.addBrand).not.toHaveBeenCalled()
    expect(await saveBrandForm(store, { ...form, name: 'Zest' }, null)).toMatchObject({ done: false, message: 'The brand name has already been taken.' })
  })
})
