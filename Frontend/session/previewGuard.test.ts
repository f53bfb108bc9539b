// @vitest-environment node
import { afterEach, describe, expect, it } from 'vitest'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { apiClient, isPreviewActive } from './apiClient'
import { PREVIEW_READ_ONLY_MESSAGE, previewRefuses } from './previewGuard'

const api = setUpApiServer({ business_id: 1, role: 'Business Owner' })
const headers = apiClient.defaults.headers.common as Record<string, unknown>

afterEach(() => {
  delete headers['X-View-As-Active']
  delete headers['X-View-As-Role']
})

describe('read-only preview', () => {
  it.each([
    ['get', '/products', false],
    ['post', '/sales', true],
    ['put', '/settings', true],
    ['delete', '/customers/4', true],
    ['post', '/view-as/exit', false],
    ['post', '/auth/logout', false],
    ['post', '/sync/bulk-transactions', false],
  ])('%s %s refused: %s', (method, url, refused) => {
    expect(previewRefuses(method, url)).toBe(refused)
  })

  it('refuses writes on this device with a message, before any request leaves, and only while the preview runs', async () => {
    headers['X-View-As-Active'] = 'true'
    expect(isPreviewActive()).toBe(true)
    const refusal = await apiClient.post('/settings', { settings: {} }).catch((error) => error)
    expect(refusal.response).toMatchObject({ status: 403, data: { message: PREVIEW_READ_ONLY_MESSAGE } })
    expect((await apiClient.get('/settings')).status).toBe(200)
    expect(api.server.requestsTo('POST', '/settings')).toEqual([])
    delete headers['X-View-As-Active']
    expect((await apiClient.post('/settings', { settings: {} })).status).toBe(200)
  })
})
