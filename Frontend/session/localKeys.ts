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
