import { keyedRequest } from '@/common/requestOutcome'
import { apiClient } from '@/session/apiClient'

/** REST requests of the catalogue: one function per request, the reply body as received. */

type body = Record<string, unknown> | FormData

const path = (base: string, id: unknown) => `${base}/${encodeURIComponent(String(id))}`

async function data<T = unknown>(request: Promise<{ data: T }>): Promise<T> {
  return (await request).data
}

export const catalogueService = {
  listProducts: () => data(apiClient.get('/products')),
  createProduct: (form: FormData) => data(apiClient.post('/products', form)),
  /** `key`: the Idempotency-Key of a stock write (a restock), the same for every retry of it. */
  updateProduct: (id: unknown, form: FormData, key?: string) =>
    data(key ? apiClient.post(path('/products', id), form, keyedRequest(key)) : apiClient.post(path('/products', id), form)),
  deleteProduct: (id: unknown) => data(apiClient.delete(path('/products', id))),

  listCategories: () => data(apiClient.get('/categories')),
  createCategory: (record: body) => data(apiClient.post('/categories', record)),
  updateCategory: (id: unknown, record: body) => data(apiClient.put(path('/categories', id), record)),
  deleteCategory: (id: unknown) => data(apiClient.delete(path('/categories', id))),

  listSubcategories: () => data(apiClient.get('/subcategories')),
  createSubcategory: (record: body) => data(apiClient.post('/subcategories', record)),
  updateSubcategory: (id: unknown, record: body) => data(apiClient.put(path('/subcategories', id), record)),
  deleteSubcategory: (id: unknown) => data(apiClient.delete(path('/subcategories', id))),

  listBrands: () => data(apiClient.get('/brands')),
  createBrand: (record: body) => data(apiClient.post('/brands', record)),
  updateBrand: (id: unknown, record: body) => data(apiClient.put(path('/brands', id), record)),
  deleteBrand: (id: unknown) => data(apiClient.delete(path('/brands', id))),
}
