import { everyRouteAs } from './support/allRoutes'

// Every address of the route table as a salesperson, an accountant and an
// inventory manager: the guard turns them away from what their role may not
// open, and wherever they land is a real screen with no console error.

everyRouteAs([
  [703, 'Salesperson'],
  [704, 'Accountant'],
  [705, 'Inventory Manager'],
])
