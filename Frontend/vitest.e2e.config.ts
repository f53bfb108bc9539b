import { availableParallelism } from 'node:os'
import { fileURLToPath, URL } from 'node:url'
import { defineConfig } from 'vitest/config'

// Browser tests: *.e2e.ts under e2e/, driving Debian's Chromium through
// playwright-core against the built interface (dist/) and the fake REST server.
// Files run in parallel: each starts its own fake server (on a free port) and
// uses browser contexts of its own. A worker keeps its modules from one file
// to the next (no isolation): files share only its Chromium and the modules
// they import, none of which keeps a file's state, and loading playwright-core
// and the fake server once per worker instead of once per file, with one
// Chromium launch per worker, is a fifth of the stage's CPU.
export default defineConfig({
  // The tests read the sandbox's own modules (its stored document), which import by the app's alias.
  resolve: {
    alias: { '@': fileURLToPath(new URL('.', import.meta.url)) },
  },
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: true,
    isolate: false,
    // No retry: every wait is for a condition, so a flow passes on a loaded
    // machine as it does on a quiet one, and one that fails has a fault.
    // A poll waits for its condition as long as a locator waits for its element.
    expect: { poll: { timeout: 15_000 } },
    maxWorkers: Math.max(2, Math.min(4, Math.floor(availableParallelism() / 2))),
    env: { TZ: 'Asia/Karachi' },
  },
})
