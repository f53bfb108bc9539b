// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { AxiosError, AxiosHeaders, type InternalAxiosRequestConfig } from 'axios'
import { describeFailure } from './failureLog'

const SECRET = 'Hunter#2024'
const TOKEN = 'tok_live_abc'

function failed(method: string, url: string, status?: number, data?: unknown): AxiosError {
  const config = {
    method,
    url,
    data: JSON.stringify({ email: 'owner@marlune.pk', password: SECRET }),
    headers: new AxiosHeaders({ Authorization: `Bearer ${TOKEN}` }),
  } as InternalAxiosRequestConfig
  const response = status === undefined ? undefined : { status, statusText: '', data, headers: {}, config }
  return new AxiosError(status === undefined ? 'Network Error' : `Request failed with status code ${status}`, 'ERR', config, {}, response)
}

describe('describeFailure', () => {
  it.each([
    ['a refusal with a message', failed('post', '/auth/login', 401, { message: 'Invalid credentials.', password: SECRET }), 'POST /auth/login 401 Invalid credentials.'],
    ['a reply without a message', failed('put', '/notifications/4/mark-read', 500, '<html>'), 'PUT /notifications/4/mark-read 500'],
    ['the query is left out', failed('get', `/reports/sales?token=${TOKEN}`, 403, { message: 'No access.' }), 'GET /reports/sales 403 No access.'],
    ['no reply', failed('get', '/notifications'), 'GET /notifications no reply Network Error'],
    ['an error that is not a request', new Error('The server replied without a session.'), 'The server replied without a session.'],
  ])('%s', (_name, error, expected) => {
    const text = describeFailure(error)
    expect(text).toBe(expected)
    expect(text).not.toContain(SECRET)
    expect(text).not.toContain(TOKEN)
  })
})
