/** The filter choices of the two audit viewers (value, then label). */

export interface audit_choice {
  value: string
  label: string
}

export const USERS_VIEWER_EVENTS: readonly audit_choice[] = [
  { value: '', label: 'All Events' },
  { value: 'auth_login', label: 'Login (auth_login)' },
  { value: 'auth_logout', label: 'Logout (auth_logout)' },
  { value: 'branch_created', label: 'Branch Created' },
  { value: 'branch_updated', label: 'Branch Updated' },
  { value: 'branch_status_changed', label: 'Branch Status' },
  { value: 'user_invited', label: 'User Invited' },
  { value: 'user_activated_deactivated', label: 'User Status' },
  { value: 'user_role_changed', label: 'Role Changed' },
  { value: 'branch_membership_changed', label: 'Branch Membership' },
  { value: 'business_profile_changed', label: 'Business Profile' },
]

export const SECURITY_CATEGORIES: readonly audit_choice[] = [
  { value: '', label: 'All Categories' },
  { value: 'governance', label: 'Governance' },
  { value: 'settings', label: 'Settings' },
  { value: 'inventory', label: 'Inventory' },
  { value: 'purchase', label: 'Purchase' },
  { value: 'sale', label: 'Sale' },
  { value: 'customer', label: 'Customer' },
  { value: 'supplier', label: 'Supplier' },
  { value: 'expense', label: 'Expense' },
  { value: 'financial', label: 'Financial' },
  { value: 'security', label: 'Security' },
]

export const SECURITY_EVENTS: readonly audit_choice[] = [
  { value: '', label: 'All Events' },
  ...[
    'created',
    'updated',
    'deleted',
    'cancelled',
    'voided',
    'returned',
    'settled',
    'reversed',
    'settings_updated',
    'price_override',
    'payment_recorded',
  ].map((value) => ({ value, label: value })),
]
