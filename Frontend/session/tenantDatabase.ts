/**
 * The session's door to the business's local database. The retail layer's
 * database module plugs its driver in when it loads; until then opening and
 * closing do nothing. Failures are logged and never stop a login or logout.
 */
export interface TenantDatabaseDriver {
  open(businessId: string): Promise<unknown>
  close(): Promise<void> | void
  /** deletes these tenants' databases, closing the open connection first when it is one of them */
  discard(tenants: readonly string[]): Promise<void>
}

let driver: TenantDatabaseDriver | null = null

export function setTenantDatabaseDriver(next: TenantDatabaseDriver | null): void {
  driver = next
}

export async function openTenantDatabase(businessId: string | number): Promise<void> {
  if (!driver) return
  try {
    await driver.open(String(businessId))
  } catch (error) {
    console.error('[QIVO Session] Failed opening the local database:', error)
  }
}

export async function closeTenantDatabase(): Promise<void> {
  if (!driver) return
  try {
    await driver.close()
  } catch (error) {
    console.error('[QIVO Session] Failed closing the local database:', error)
  }
}

/** Deletes the databases of the tenants named (a demo's, when it ends); a failure is logged. */
export async function discardTenantDatabases(tenants: readonly string[]): Promise<void> {
  if (!driver) return
  try {
    await driver.discard(tenants)
  } catch (error) {
    console.error('[QIVO Session] Failed deleting a local database:', error)
  }
}
