import { MemoryStorage, testSandbox } from '@/demo/sandbox.testkit'
import type { demo_state, DemoMode } from '@/demo/records'
import { drawerCash } from '@/demo/drawers'

/**
 * Test-only page: reads a demo sandbox document as the sandbox itself does
 * (the stored document with its journal of later changes replayed), from
 * the local storage entries of another page.
 */

export interface sandbox_state_probe {
  drawer_cash: number
  /** what each branch's cash drawer holds, by branch id */
  drawers: Record<number, number>
  expenses: demo_state['expenses']
}

function readState(entries: Record<string, string>, mode: DemoMode): sandbox_state_probe {
  const storage = new MemoryStorage()
  for (const [key, value] of Object.entries(entries)) storage.setItem(key, value)
  const state = testSandbox(mode, new Date(), storage).state()
  const drawers = Object.fromEntries(state.branches.map((b) => [b.id, drawerCash(state, b.id)]))
  return { drawer_cash: state.drawer_cash, drawers, expenses: state.expenses.slice(0, 20) }
}

declare global {
  interface Window {
    __sandboxState?: typeof readState
  }
}

window.__sandboxState = readState
