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
    env: { TZ: 'Asia/Karachi' },
  },
})
