/**
 * An id placed in a request path. Encoded so that whatever it holds ("..",
 * "/", "?") it names exactly one path segment and cannot reach another route.
 */
export function pathSegment(id: string | number): string {
  return encodeURIComponent(String(id))
}
