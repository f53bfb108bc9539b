import type { challan, challan_branch } from './transferRecords'
import { receivedQuantity, sentQuantity } from './transferRules'

/** The texts of a delivery challan: each branch's block and the numbered lines. */

/** The branch name, its address (else its city) and its phone. */
export function partyLines(party: challan_branch | null | undefined): string[] {
  const place = party?.address || party?.city
  return [party?.name || '-', ...(place ? [place] : []), `Phone: ${party?.phone || '-'}`]
}

export interface challan_line {
  position: number
  product: string
  sent: string
  received: string
}

export function challanLines(document: challan): challan_line[] {
  return (document.items ?? []).map((line, index) => ({
    position: index + 1,
    product: line.product_name ?? '',
    sent: sentQuantity(line),
    received: receivedQuantity(line),
  }))
}
