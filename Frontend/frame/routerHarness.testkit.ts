import { createMemoryHistory, createRouter, type RouteRecordRaw, type Router } from 'vue-router'
import { defineComponent } from 'vue'
import { installNavigationGuard } from './router'
import { routes } from './routes'

/**
 * The application's route table in memory, with every screen replaced by an
 * empty component, so that tests of routing and guarding never load a screen.
 */
const Screen = defineComponent({ name: 'TestScreen', render: () => null })

function withStubScreens(records: RouteRecordRaw[]): RouteRecordRaw[] {
  return records.map((record) => ('component' in record && record.component ? { ...record, component: Screen } : record)) as RouteRecordRaw[]
}

export function testRouter({ guarded }: { guarded: boolean }): Router {
  const router = createRouter({ history: createMemoryHistory(), routes: withStubScreens(routes) })
  if (guarded) installNavigationGuard(router)
  return router
}
