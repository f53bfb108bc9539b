import { apiClient } from '@/session/apiClient'
import { pathSegment } from '@/common/pathSegment'
import type { staff_create_body, staff_update_body } from './staffForm'
import { readStaffUsers, type staff_user } from './staffRecords'

/** Requests of the staff directory; each returns the reply body. */

export async function getStaffUsers(): Promise<unknown> {
  return (await apiClient.get('/users')).data
}

/** The accounts the server holds now, to look for a create whose reply was lost; rejects when the reply holds no list. */
export async function readStaffUsersOnServer(): Promise<staff_user[]> {
  const body = await getStaffUsers()
  if (!Array.isArray((body as { data?: unknown } | null)?.data)) throw new Error('The staff list could not be read.')
  return readStaffUsers(body)
}

export async function getBranches(): Promise<unknown> {
  return (await apiClient.get('/branches')).data
}

export async function createStaffUser(body: staff_create_body): Promise<unknown> {
  return (await apiClient.post('/users', body)).data
}

export async function updateStaffUser(id: number | string, body: staff_update_body): Promise<unknown> {
  return (await apiClient.put(`/users/${pathSegment(id)}`, body)).data
}

export async function setStaffUserActive(id: number | string, isActive: boolean): Promise<unknown> {
  return (await apiClient.post(`/users/${pathSegment(id)}/status`, { is_active: isActive })).data
}
