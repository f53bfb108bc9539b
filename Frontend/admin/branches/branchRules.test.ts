// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { OPTION_NAME_CHARACTERS } from '@/common/ui/clampedText'
import type { branch } from '@/session/branchContext'
import { branchActions, canActivateFromReport, checkPill, consolidationOnRecord, unsentRefusal, type branch_readiness } from './branchRules'

describe('branch card actions', () => {
  it.each([
    ['the active main store', { is_primary: true, status: 'active' }, ['readiness', 'view-as']],
    ['an inactive main store (1 as true)', { is_primary: 1, status: 'inactive' }, ['readiness', 'activate']],
    ['an active branch', { is_primary: false, status: 'active' }, ['readiness', 'view-as', 'consolidate', 'deactivate']],
    ['an inactive branch', { is_primary: 0, status: 'inactive' }, ['readiness', 'activate', 'purge']],
  ] as const)('%s offers %j', (_case, fields, actions) => {
    expect(branchActions({ id: 2, name: 'Outlet', ...fields })).toEqual(actions)
  })
})

describe('readiness report', () => {
  it.each([
    [true, true, 'Pass'],
    [true, false, 'Pass'],
    [false, true, 'Blocking'],
    [false, false, 'Warning'],
  ])('a check passed %s, mandatory %s, reads %s', (status, mandatory, pill) => {
    expect(checkPill({ label: 'x', status, mandatory })).toBe(pill)
  })

  const report = (status: string, is_ready: boolean): branch_readiness => ({ branch_id: 3, branch_name: 'Outlet', status, is_ready, checks: [], blockers: [], warnings: [] })
  it.each([
    ['inactive', true, true],
    ['inactive', false, false],
    ['active', true, false],
  ])('a %s branch ready %s offers activation: %s', (status, ready, offered) => {
    expect(canActivateFromReport(report(status, ready))).toBe(offered)
  })
})

describe('a consolidation whose reply was lost, read back from the branch list', () => {
  const listed = (status: string): branch[] => [{ id: 1, name: 'Main Store', status: 'active', is_primary: true }, { id: 2, name: 'Gulberg Outlet', status }]
  it.each([
    ['closed: recorded', listed('inactive'), { found: '' }],
    ['still active: not recorded', listed('active'), { absent: true }],
    ['no longer listed: cannot tell', listed('inactive').slice(0, 1), { undecided: expect.stringContaining('Gulberg Outlet is no longer in the branch list') }],
  ])('%s', (_case, branches, seen) => {
    expect(consolidationOnRecord(branches, 2, 'Gulberg Outlet')).toEqual(seen)
  })
})

describe('a branch named in a notice', () => {
  const long = 'W'.repeat(65_000)
  const cut = `${'W'.repeat(OPTION_NAME_CHARACTERS)}…`
  it.each([
    ['unsent work, by its name', () => unsentRefusal(1, 'Gulberg Outlet'), 'of Gulberg Outlet. Let them'],
    ['unsent work, by the start of a long name', () => unsentRefusal(1, long), `of ${cut}. Let them`],
    ['a lost consolidation, by the start of a long name', () => (consolidationOnRecord([], 2, long) as { undecided: string }).undecided, `and ${cut} is no longer`],
  ])('%s', (_case, notice, shown) => {
    expect(notice()).toContain(shown)
  })
})
