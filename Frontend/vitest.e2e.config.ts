import { defineConfig } from 'vitest/config'

// Browser tests: *.e2e.ts under e2e/, driving Debian's Chromium through
// playwright-core against the built interface (dist/) and the fake REST server.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
    env: { TZ: 'Asia/Karachi' },
  },
})
