import type { Page } from 'playwright-core'

/**
 * Keys of the device rather than of a session: the sync coordinator writes
 * them while it runs, so whether they exist depends on how far it got before
 * the page changed, not on how the session ended.
 */
const DEVICE_KEYS = new Set(['qivo_pending_sync_count', 'qivo_sync_lock', 'qivo_device_id'])

/** The page's local storage keys, sorted, without the device's own. */
export function storedSessionKeys(page: Page): Promise<string[]> {
  return page
    .evaluate(() => Object.keys(localStorage))
    .then((keys) => keys.filter((key) => !DEVICE_KEYS.has(key)).sort())
}
