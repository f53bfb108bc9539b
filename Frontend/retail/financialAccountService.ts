import { apiClient } from '@/session/apiClient'
import { replyList } from '@/session/replyEnvelope'
import type { financial_account } from './registerRecords'

/** The business's cash drawers and bank accounts, as the server lists them. */
export async function getFinancialAccounts(): Promise<financial_account[]> {
  return replyList<financial_account>((await apiClient.get('/financial-accounts')).data)
}
