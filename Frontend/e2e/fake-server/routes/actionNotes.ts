import type { FakeDb, FakeReply, FakeRequest, FakeRoute } from '../types'
import type { action_note, action_note_priority, action_note_status } from '../../../insights/actionNotes/actionNotesService'
import type { kept } from '../../../session/keptRecord'
import type { FakeBranch } from './branches'

/**
 * Operational action notes: tasks an owner gives a branch, acknowledged and
 * resolved there. As the real server: per business, only the owner delegates,
 * a branch manager sees and works his own branch's notes and acknowledges
 * before resolving, a resolved note is final, and field errors come as 422.
 * The top bar counts the business's notes still open or in progress.
 */

export type FakeNoteStatus = action_note_status

/** The branch travels by id only; the list request embeds it. */
export interface FakeActionNote extends Omit<kept<action_note>, 'branch'> {
  id: number
  business_id: number
  branch_id: number
  title: string
  description: string
  priority: action_note_priority
  status: FakeNoteStatus
  resolution_notes: string
  assigned_to: { name: string } | null
}

export function seedActionNotes(): FakeActionNote[] {
  const note = (id: number, title: string, priority: FakeActionNote['priority'], status: FakeNoteStatus, resolution = ''): FakeActionNote => ({
    id, business_id: 7, branch_id: 1, title, description: '', priority, status, resolution_notes: resolution, assigned_to: null,
  })
  return [
    note(1, 'Recount the rice shelf', 'high', 'open'),
    note(2, 'Call the milk supplier about the late delivery', 'medium', 'in_progress'),
    note(3, 'Replace the receipt roll', 'low', 'resolved', 'Replaced on Monday.'),
  ]
}

const PRIORITIES = ['low', 'medium', 'high', 'urgent']
const STATUSES: FakeNoteStatus[] = ['open', 'in_progress', 'resolved']

const notes = (db: FakeDb) => (db.action_notes ??= []) as FakeActionNote[]
const businessOf = (req: FakeRequest) => req.user?.business_id ?? null
const isOwner = (req: FakeRequest) => req.user?.role === 'Business Owner'
const isManager = (req: FakeRequest) => req.user?.role === 'Branch Manager'

function invalid(errors: Record<string, string[]>): FakeReply {
  return { status: 422, body: { message: Object.values(errors)[0][0], errors } }
}

function businessBranches(req: FakeRequest, db: FakeDb): FakeBranch[] {
  return (db.branches as FakeBranch[]).filter((b) => b.business_id === null || b.business_id === businessOf(req))
}

/** The note as the list answers it, with its branch embedded. */
function shown(req: FakeRequest, db: FakeDb, note: FakeActionNote) {
  const branch = businessBranches(req, db).find((b) => b.id === note.branch_id)
  const { business_id: _business, ...rest } = note
  return { ...rest, branch: branch ? { name: branch.name } : null }
}

/** The notes this user may see: the business's, a branch manager's own branch only. */
function visible(req: FakeRequest, db: FakeDb): FakeActionNote[] {
  const own = notes(db).filter((n) => n.business_id === businessOf(req))
  return isManager(req) ? own.filter((n) => n.branch_id === Number(req.user?.branch_id)) : own
}

function list(req: FakeRequest, db: FakeDb): FakeReply {
  const branch = req.query.get('branch_id')
  const rows = visible(req, db).filter((n) => !branch || String(n.branch_id) === branch)
  return { body: { data: rows.map((n) => shown(req, db, n)) } }
}

function create(req: FakeRequest, db: FakeDb): FakeReply {
  if (!isOwner(req)) return { status: 403, body: { message: 'Only the business owner delegates tasks.' } }
  const body = (req.body ?? {}) as Record<string, unknown>
  const errors: Record<string, string[]> = {}
  const title = typeof body.title === 'string' ? body.title.trim() : ''
  if (!title) errors.title = ['The title field is required.']
  const branch = businessBranches(req, db).find((b) => String(b.id) === String(body.branch_id ?? ''))
  if (!branch) errors.branch_id = ['Choose a branch of this business.']
  else if (branch.status !== 'active') errors.branch_id = ['The branch is not active.']
  const priority = body.priority === undefined ? 'medium' : String(body.priority)
  if (!PRIORITIES.includes(priority)) errors.priority = ['The priority must be low, medium, high or urgent.']
  if (Object.keys(errors).length) return invalid(errors)
  const note: FakeActionNote = {
    id: Math.max(0, ...notes(db).map((n) => n.id)) + 1,
    business_id: businessOf(req) as number,
    branch_id: branch!.id,
    title,
    description: typeof body.description === 'string' ? body.description : '',
    priority: priority as FakeActionNote['priority'],
    status: 'open',
    resolution_notes: '',
    assigned_to: null,
  }
  notes(db).push(note)
  return { status: 201, body: { data: shown(req, db, note), message: 'Task delegated.' } }
}

function changeStatus(req: FakeRequest, db: FakeDb): FakeReply {
  const note = visible(req, db).find((n) => String(n.id) === req.params.id)
  if (!note) return { status: 404, body: { message: 'Action note not found.' } }
  const body = (req.body ?? {}) as Record<string, unknown>
  const status = String(body.status ?? '') as FakeNoteStatus
  if (!STATUSES.includes(status)) return invalid({ status: ['The status must be open, in_progress or resolved.'] })
  if (note.status === 'resolved') return invalid({ status: ['This task is already resolved.'] })
  if (status === 'resolved' && note.status === 'open' && !isOwner(req)) {
    return invalid({ status: ['Acknowledge the task before resolving it.'] })
  }
  note.status = status
  if (status === 'resolved') note.resolution_notes = typeof body.resolution_notes === 'string' ? body.resolution_notes : ''
  return { body: { data: shown(req, db, note), message: 'Task updated.' } }
}

export const actionNoteRoutes: FakeRoute[] = [
  {
    method: 'GET',
    path: '/action-notes/pending-count',
    handler: (req, db) => ({
      body: { count: notes(db).filter((n) => n.business_id === businessOf(req) && n.status !== 'resolved').length },
    }),
  },
  { method: 'GET', path: '/action-notes', handler: list },
  { method: 'POST', path: '/action-notes', handler: create },
  { method: 'PATCH', path: '/action-notes/:id/status', handler: changeStatus },
]
