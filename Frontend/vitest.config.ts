import { availableParallelism } from 'node:os'
import { fileURLToPath } from 'node:url'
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
    // axios as the interface ships it (its browser build, which Vite
    // bundles). Its Node build loads form-data through packages that mix
    // module formats, which a test file's own context cannot load.
    resolve: { alias: { axios: fileURLToPath(new URL('./node_modules/axios/dist/esm/axios.js', import.meta.url)) } },
    test: {
      // happy-dom, with a teardown that cannot hang (test-environment.ts).
      environment: './test-environment.ts',
      // Each test file runs in a context of its own inside a worker that
      // runs many files, instead of a new process per file: starting Node,
      // Vitest and the DOM again for each of 200 files was more than half the
      // stage's CPU. What a file leaves behind cannot reach the next one:
      // mounted screens are unmounted after each test and the channel
      // between windows is the file's own (test-setup.ts).
      pool: 'vmForks',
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
