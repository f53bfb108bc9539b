import type { FakeRoute } from '../types'

/** The end of a read-only preview; the server forgets the preview of this session. */
export const viewAsRoutes: FakeRoute[] = [
  {
    method: 'POST',
    path: '/view-as/exit',
    handler: () => ({ body: { message: 'Preview ended.' } }),
  },
]
