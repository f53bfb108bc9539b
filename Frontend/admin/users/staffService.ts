import { apiClient } from '@/session/apiClient'
import { pathSegment } from '@/common/pathSegment'
import type { staff_create_body, staff_update_body } from './staffForm'

/** Requests of the staff directory; each returns the reply body. */

export async function getStaffUsers(): Promise<unknown> {
  return (await apiClient.get('/users')).data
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
