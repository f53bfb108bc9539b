import type { FakeDb, FakeRoute } from '../types'

/** Operational action notes; the top bar shows how many of the business's notes still wait. */

export interface FakeActionNote {
  id: number
  business_id: number
  title: string
  status: 'pending' | 'done'
}

export function seedActionNotes(): FakeActionNote[] {
  return [
    { id: 1, business_id: 7, title: 'Recount the rice shelf', status: 'pending' },
    { id: 2, business_id: 7, title: 'Call the milk supplier about the late delivery', status: 'pending' },
    { id: 3, business_id: 7, title: 'Replace the receipt roll', status: 'done' },
  ]
}

const notes = (db: FakeDb) => (db.action_notes ??= []) as FakeActionNote[]

export const actionNoteRoutes: FakeRoute[] = [
  {
    method: 'GET',
    path: '/action-notes/pending-count',
    handler: (req, db) => ({
      body: { count: notes(db).filter((n) => n.business_id === req.user!.business_id && n.status === 'pending').length },
    }),
  },
]
