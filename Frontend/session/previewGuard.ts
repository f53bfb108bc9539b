import { AxiosError, AxiosHeaders, type InternalAxiosRequestConfig } from 'axios'

/**
 * A read-only preview ("view as") is read-only on this device too: while it
 * runs, no request that changes data leaves, whatever screen sends it. The
 * preview's own end, signing in and out, and the replay of sales queued
 * before the preview still go.
 */

export const PREVIEW_READ_ONLY_MESSAGE = 'This is a read-only View-As preview. Exit the preview to make changes.'

const READS = ['get', 'head', 'options']
const STILL_ALLOWED = ['/view-as/', '/auth/', '/sync/']

export function previewRefuses(method: string | undefined, url: string | undefined): boolean {
  if (READS.includes((method ?? 'get').toLowerCase())) return false
  const path = url ?? ''
  return !STILL_ALLOWED.some((allowed) => path.includes(allowed))
}

/** The refusal, shaped like a server's 403 so that every screen shows its message. */
export function previewRefusal(config: InternalAxiosRequestConfig): AxiosError {
  const data = { message: PREVIEW_READ_ONLY_MESSAGE }
  return new AxiosError(PREVIEW_READ_ONLY_MESSAGE, 'ERR_VIEW_AS_READ_ONLY', config, null, {
    data,
    status: 403,
    statusText: 'Forbidden',
    headers: new AxiosHeaders(),
    config,
  })
}
