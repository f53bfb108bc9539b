/** The fields of a notification that may sit at its top level or in its `data`. */
export type notification_field =
  | 'title'
  | 'message'
  | 'type'
  | 'severity'
  | 'action_type'
  | 'action_payload'
  | 'action_label'
  | 'icon'
  | 'colorClass'
  | 'bgClass'

/** A notification as received; every field but `id`, `read_at` and `created_at` may also sit in `data`. */
export type notification = {
  id: number | string
  read_at?: string | null
  created_at?: string | null
  data?: Partial<Record<notification_field, unknown>> | null
} & Partial<Record<notification_field, unknown>>
