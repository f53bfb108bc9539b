import type { branch, branch_inventory, product } from './records'
import { roundMoney } from '@/common/money'
import { seedProducts } from './seed/catalogue'

/**
 * The multi-branch demo keeps each product's stock per branch. A product's
 * business-wide `stock` and its branch rows are kept separately: selling
 * lowers both, adjusting one branch changes only that row.
 */

const SPLIT = [
  { branch_id: 1, branch_name: 'Velmora Main Store', quantity: 0.6, minimum: 0.6, reorder: 0.8 },
  { branch_id: 2, branch_name: 'Tarsel Express', quantity: 0.25, minimum: 0.25, reorder: 0.4 },
  { branch_id: 3, branch_name: 'Quennet Outlet', quantity: 0.15, minimum: 0.15, reorder: 0.25 },
]

function row(
  productRecord: Pick<product, 'id' | 'cost_price'>,
  branchId: number,
  branchName: string,
  quantity: number,
  minimum: number,
  reorder: number,
): branch_inventory {
  return {
    id: `bi_${productRecord.id}_${branchId}`,
    product_id: productRecord.id,
    branch_id: branchId,
    branch_name: branchName,
    quantity_on_hand: quantity,
    minimum_stock: minimum,
    reorder_level: reorder,
    valuation: roundMoney(quantity * (Number(productRecord.cost_price) || 0), 2),
  }
}

/** Three rows per product over the demo's three branches (60 / 25 / 15 %). */
export function splitBranchInventory(products: readonly product[] = seedProducts): branch_inventory[] {
  return products.flatMap((p) => {
    const stock = Number(p.stock) || 50
    const min = Number(p.min_stock) || 10
    return SPLIT.map((share) =>
      row(
        p,
        share.branch_id,
        share.branch_name,
        roundMoney(stock * share.quantity, 3),
        roundMoney(min * share.minimum, 0),
        roundMoney(min * share.reorder, 0),
      ),
    )
  })
}

/** Rows of a product added through the sandbox: 60 % to the first branch, 25 % to the second, 15 % to each other. */
export function rowsForNewProduct(p: product, branches: readonly branch[]): branch_inventory[] {
  return branches.map((b, position) => {
    const share = position === 0 ? 0.6 : position === 1 ? 0.25 : 0.15
    return row(
      p,
      b.id,
      b.name,
      roundMoney(p.stock * share, 3),
      roundMoney(p.min_stock * share, 0),
      roundMoney(p.min_stock * share * 1.5, 0),
    )
  })
}

/** Sets a row's quantity (never below 0) and values it at the given cost. */
export function setRowQuantity(stockRow: branch_inventory, quantity: number, cost: number): void {
  stockRow.quantity_on_hand = roundMoney(Math.max(0, quantity), 3)
  stockRow.valuation = roundMoney(stockRow.quantity_on_hand * cost, 2)
}

export function findStockRow(rows: readonly branch_inventory[] | undefined, productId: unknown, branchId: number) {
  return rows?.find((r) => String(r.product_id) === String(productId) && Number(r.branch_id) === branchId)
}
