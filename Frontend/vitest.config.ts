import { availableParallelism } from 'node:os'
import { defineConfig, mergeConfig } from 'vitest/config'
import viteConfig from './vite.config'

// Unit and component tests: *.test.ts beside the code, in happy-dom, pinned
// to the shop's time zone so that date logic is tested as it runs in Pakistan.
// A test file that touches no DOM says `// @vitest-environment node` on its
// first line, and one that needs what only jsdom does (its printing,
// focus, form and file behaviour the screen relies on) says
// `// @vitest-environment jsdom`: setting up jsdom costs each file about a
// second of CPU, three times happy-dom's, which on a two-core machine was
// most of the unit stage.
export default mergeConfig(
  viteConfig,
  defineConfig({
    test: {
      environment: 'happy-dom',
      include: ['**/*.test.ts'],
      exclude: ['node_modules/**', 'dist/**', 'e2e/**'],
      env: { TZ: 'Asia/Karachi' },
      setupFiles: ['./test-setup-node.ts', './test-setup.ts'],
      // Component tests mount whole screens; on a busy machine a few take
      // seconds, which says nothing about the code under test.
      testTimeout: 20_000,
      hookTimeout: 20_000,
      // Vitest's default keeps a core for its main process, which leaves a
      // two-core machine a single worker while the main process mostly waits:
      // two workers there take the suite in well under half the time.
      maxWorkers: Math.max(2, availableParallelism() - 1),
    },
  }),
)
