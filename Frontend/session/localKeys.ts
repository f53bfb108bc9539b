/**
 * The local storage keys of the session and safe access to them: a storage
 * that refuses access (private mode, a full disk) reads as empty and ignores
 * writes instead of breaking the caller.
 */
export const TOKEN_KEY = 'qivo_token'
export const USER_KEY = 'qivo_user'
export const BUSINESS_ID_KEY = 'qivo_business_id'
export const BUSINESS_NAME_KEY = 'qivo_business_name'
export const REMEMBERED_EMAIL_KEY = 'qivoRememberedEmail'
/** The receipt roll width: the counter's receipt and the receipt template settings both keep it. */
export const PAPER_SIZE_KEY = 'qivo_receipt_paper_size'

/** The keys that make up a stored session; the demo flag and the remembered e-mail are not among them. */
export const SESSION_KEYS = [TOKEN_KEY, USER_KEY, BUSINESS_ID_KEY] as const

/**
 * What a business keeps on the device is named by this and the business id:
 * its local database ("QIVO_Store_Biz_12"); a demo, which has no business
 * id, goes by its own name there ("QIVO_Store_Biz_demo_single" names both its
 * local database and its sandbox document).
 */
export const BUSINESS_STORE_PREFIX = 'QIVO_Store_Biz_'
/** Parked carts: this, the business id (or the demo's name), "_" and the branch id. */
export const HELD_CARTS_PREFIX = 'qivo_held_carts_'
/** The id of the register session the counter holds. */
export const ACTIVE_SESSION_KEY = 'qivo_active_session_id'

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null
  } catch {
    return null
  }
}

/** The stored text, or null when the key is missing or empty. */
export function readKey(key: string): string | null {
  try {
    const value = storage()?.getItem(key)
    return value ? value : null
  } catch {
    return null
  }
}

export function writeKey(key: string, value: string): void {
  try {
    storage()?.setItem(key, value)
  } catch {
    // storage refused: the session still lives in memory
  }
}

export function removeKeys(...keys: readonly string[]): void {
  const store = storage()
  for (const key of keys) {
    try {
      store?.removeItem(key)
    } catch {
      // nothing stored that could be removed
    }
  }
}

/** Every key in local storage now (none when the storage refuses access). */
export function storedKeys(): string[] {
  const store = storage()
  const keys: string[] = []
  try {
    for (let i = 0; store && i < store.length; i++) {
      const key = store.key(i)
      if (key !== null) keys.push(key)
    }
  } catch {
    // storage refused: nothing can be listed
  }
  return keys
}
