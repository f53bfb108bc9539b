import { apiClient } from '@/session/apiClient'
import { replyList, replyListOrNull } from '@/session/replyEnvelope'
import { pathSegment } from '@/common/pathSegment'
import { keyedRequest } from '@/common/requestOutcome'
import type { branch } from '@/session/branchContext'
import type { branch_readiness, decommission_preview } from './branchRules'

/** The branch life-cycle requests, one function each. */

export interface provision_form {
  name: string
  code: string
  phone: string
  address: string
  city: string
}

const path = (id: number | string, rest = '') => `/branches/${pathSegment(id)}${rest}`
const dataOf = <T>(body: unknown): T | null => ((body as { data?: T } | null)?.data ?? null) as T | null
const messageOf = (body: unknown): string => {
  const message = (body as { message?: unknown } | null)?.message
  return typeof message === 'string' ? message : ''
}

export async function listBranches(): Promise<branch[]> {
  return replyList<branch>((await apiClient.get('/branches')).data)
}

/** The branches the server holds now, to look for a change whose reply was lost; rejects when the reply holds no list. */
export async function readBranchesOnServer(): Promise<branch[]> {
  const listed = replyListOrNull<branch>((await apiClient.get('/branches')).data)
  if (!listed) throw new Error('The branch list could not be read.')
  return listed
}

/** A new branch, always staged inactive; the created name as the server sent it, when it did. */
export async function provisionBranch(form: provision_form): Promise<string> {
  const reply = await apiClient.post('/branches', { ...form, status: 'inactive' })
  const name = dataOf<{ name?: unknown }>(reply.data)?.name
  return typeof name === 'string' ? name : ''
}

export async function readBranchReadiness(id: number | string): Promise<branch_readiness | null> {
  return dataOf<branch_readiness>((await apiClient.get(path(id, '/readiness'))).data)
}

export async function activateBranch(id: number | string): Promise<void> {
  await apiClient.put(path(id), { status: 'active' })
}

/** Deactivation tells the server how many of this device's entries for the branch are unsent. */
export async function deactivateBranch(id: number | string, unsynced: number): Promise<void> {
  await apiClient.put(path(id), { status: 'inactive' }, { headers: { 'X-Unsynced-Branch-Count': String(unsynced) } })
}

export async function readDecommissionPreview(id: number | string): Promise<decommission_preview | null> {
  return dataOf<decommission_preview>((await apiClient.get(path(id, '/decommission-preview'))).data)
}

/** Moves the branch's stock, cash and staff to the main store and closes it; carries the operation's key. */
export async function consolidateBranch(id: number | string, key?: string): Promise<string> {
  return messageOf((await apiClient.post(path(id, '/consolidate-and-decommission'), undefined, keyedRequest(key))).data)
}

export async function purgeTestBranch(id: number | string): Promise<string> {
  return messageOf((await apiClient.post(path(id, '/purge-test-branch'))).data)
}

export async function enterViewAs(branchId: number | string, role: string): Promise<void> {
  await apiClient.post('/view-as/enter', { branch_id: branchId, role })
}
