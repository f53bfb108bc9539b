// @vitest-environment node
import { describe, expect, it, vi } from 'vitest'
import { catalogueService } from './catalogueService'

const client = vi.hoisted(() => {
  const reply = () => Promise.resolve({ data: {} })
  return { get: vi.fn(reply), post: vi.fn(reply), put: vi.fn(reply), delete: vi.fn(reply) }
})
vi.mock('@/session/apiClient', () => ({ apiClient: client }))

describe('catalogue requests', () => {
  it.each([
    ['updateProduct', 'post', '/products/12%2F..%2Fusers'],
    ['deleteProduct', 'delete', '/products/12%2F..%2Fusers'],
    ['updateCategory', 'put', '/categories/12%2F..%2Fusers'],
    ['deleteSubcategory', 'delete', '/subcategories/12%2F..%2Fusers'],
    ['updateBrand', 'put', '/brands/12%2F..%2Fusers'],
  ] as const)('%s encodes the id it places in the path', async (name, method, path) => {
    await (catalogueService[name] as (id: unknown, body?: unknown) => Promise<unknown>)('12/../users', {})
    expect(client[method]).toHaveBeenLastCalledWith(path, ...(method === 'delete' ? [] : [{}]))
  })
})
