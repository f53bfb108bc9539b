import { apiClient } from './apiClient'

/**
 * Where the page may send requests: its own origin and the server's, nothing
 * else. The policy the page is served with cannot name the server (a custom
 * server address lives in local storage), so it lets requests go to any web
 * address; this second policy, added before the first request, keeps them to
 * the address this start of the interface uses. A page obeys both.
 */

/** The connect-src directive for a server base address (absolute, or a path on the page's origin). */
export function connectionPolicy(apiBase: string, page: { href: string; origin: string }): string {
  let server = 'null'
  try {
    server = new URL(apiBase, page.href).origin
  } catch {
    // no usable address: the page's own origin only
  }
  return server === 'null' || server === page.origin ? "connect-src 'self'" : `connect-src 'self' ${server}`
}

/** Adds the policy to the page, for the shared client's base address. */
export function restrictConnections(doc: Document = document): void {
  const meta = doc.createElement('meta')
  meta.httpEquiv = 'Content-Security-Policy'
  meta.content = connectionPolicy(String(apiClient.defaults.baseURL ?? ''), doc.location)
  doc.head.append(meta)
}
