import { availableParallelism } from 'node:os'
import { defineConfig } from 'vitest/config'

// Browser tests: *.e2e.ts under e2e/, driving Debian's Chromium through
// playwright-core against the built interface (dist/) and the fake REST server.
// Files run in parallel: each starts its own fake server (on a free port) and
// its own Chromium, so they share nothing but the machine.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: true,
    // Files share the machine with one another: a flow whose waits ran out on
    // a loaded machine runs once more; one that fails twice fails the run.
    retry: 1,
    maxWorkers: Math.max(2, Math.min(4, Math.floor(availableParallelism() / 2))),
    env: { TZ: 'Asia/Karachi' },
  },
})
