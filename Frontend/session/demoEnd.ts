import { DEMO_FLAG_KEY, DEMO_TYPES, demoTenant } from './demoMode'
import { ACTIVE_SESSION_KEY, BUSINESS_STORE_PREFIX, HELD_CARTS_PREFIX, readKey, removeKeys, storedKeys } from './localKeys'
import { discardTenantDatabases } from './tenantDatabase'

/**
 * The end of demo mode on this device, wherever it ends (Exit Demo, the
 * welcome screen, a sign-in, a fresh start): the flag goes, and with it what
 * the demo kept here.
 *
 * Cleared, because only the demo writes them:
 * - each demo's sandbox document and its journal ("QIVO_Store_Biz_demo_single",
 *   "QIVO_Store_Biz_demo_single_journal", and the multi-branch demo's); the
 *   demo's business, its profile and its settings live there;
 * - each demo's held carts ("qivo_held_carts_demo_single_1", ...);
 * - each demo's local database (the catalogue it cached), its connection closed first;
 * - the register session id the demo's counter held: the sandbox's ids begin
 *   with "demo_", a server's never do.
 *
 * Kept, because they are the device's, shared with every business, and the
 * demo's part of them cannot be told apart: the device id, the remembered
 * e-mail, the receipt paper size, the recent purchase numbers; and every key
 * of a session.
 */
export function endDemo(): void {
  const tenants = DEMO_TYPES.map(demoTenant)
  const demoKeys = storedKeys().filter((key) => tenants.some((tenant) => isKeptByDemo(key, tenant)))
  if (readKey(ACTIVE_SESSION_KEY)?.startsWith('demo_')) demoKeys.push(ACTIVE_SESSION_KEY)
  removeKeys(DEMO_FLAG_KEY, ...demoKeys)
  void discardTenantDatabases(tenants)
}

/** A key of the demo's sandbox document (or its journal) or of its held carts. */
function isKeptByDemo(key: string, tenant: string): boolean {
  const documentKey = BUSINESS_STORE_PREFIX + tenant
  return key === documentKey || key.startsWith(`${documentKey}_`) || key.startsWith(`${HELD_CARTS_PREFIX}${tenant}_`)
}
