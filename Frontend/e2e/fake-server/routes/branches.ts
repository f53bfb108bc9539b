import type { FakeDb, FakeRoute } from '../types'

/** The branches of each business, as GET "/branches" lists them. */

export interface FakeBranch {
  id: number
  /** null: listed for every business of the fake server */
  business_id: number | null
  name: string
  code: string
  is_primary: boolean | number
  status: 'active' | 'inactive'
  address: string
  city: string
  phone: string
}

/** One main store, shared by every business unless a test sets its own branches. */
export function defaultBranches(): FakeBranch[] {
  return [
    {
      id: 1,
      business_id: null,
      name: 'Main Store',
      code: 'MAIN',
      is_primary: true,
      status: 'active',
      address: 'Shop 4, Tariq Road',
      city: 'Karachi',
      phone: '021-3456789',
    },
  ]
}

const branches = (db: FakeDb) => db.branches as FakeBranch[]

export const branchRoutes: FakeRoute[] = [
  {
    method: 'GET',
    path: '/branches',
    handler: (req, db) => {
      const business = req.user?.business_id ?? null
      const own = branches(db).filter((b) => b.business_id === null || b.business_id === business)
      return { body: { data: own } }
    },
  },
]
