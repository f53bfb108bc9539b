import { defineConfig } from 'vitest/config'

// Benchmarks: bench/*.bench.ts, each driving its own bench-only page in
// Chromium. They print figures and ratios; they do not pass or fail on them.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['bench/**/*.bench.ts'],
    testTimeout: 600_000,
    hookTimeout: 120_000,
    fileParallelism: false,
    // After the last of make bench's runs: every figure over all of them.
    globalSetup: ['bench/support/summaryTeardown.ts'],
    env: { TZ: 'Asia/Karachi' },
  },
})
