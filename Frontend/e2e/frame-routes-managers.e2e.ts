import { describe, expect, it } from 'vitest'
import { everyRouteAs, routeAddresses } from './support/allRoutes'

// Every address of the route table as the owner and a branch manager (the
// other roles walk it in frame-routes-staff, side by side with this file).

describe('the addresses walked', () => {
  it('are every path and alias of the table, the catch-all left out', () => {
    const addresses = routeAddresses()
    expect(addresses).toEqual(expect.arrayContaining(['/', '/dashboard', '/stock-transfers', '/settings/users', '/activity']))
    expect(addresses.filter((path) => path.includes(':'))).toEqual([])
  })
})

everyRouteAs([
  [701, 'Business Owner'],
  [702, 'Branch Manager'],
])
