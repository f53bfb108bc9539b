/** A branch of the business, as GET "/branches" lists it. */
export interface branch {
  id: number
  name: string
  code?: string | null
  /** true or 1 for the business's main branch */
  is_primary?: boolean | number
  status?: 'active' | 'inactive' | string
  address?: string | null
  city?: string | null
  phone?: string | null
}
