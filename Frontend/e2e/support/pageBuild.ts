import { build } from 'vite'
import vue from '@vitejs/plugin-vue'
import { fileURLToPath } from 'node:url'

/** The interface's sources, for the "@/" alias of test-only pages. */
const FRONTEND_DIR = fileURLToPath(new URL('../..', import.meta.url))

/**
 * Builds a test- or bench-only page (a folder with an index.html) to its own
 * output folder, outside dist, so that a browser test can serve it with the
 * fake server on one origin. Returns the output folder.
 */
export async function buildPage(pageDir: string, outDir: string): Promise<string> {
  await build({
    configFile: false,
    root: pageDir,
    base: '/',
    logLevel: 'warn',
    plugins: [vue()],
    resolve: { alias: { '@': FRONTEND_DIR } },
    build: { outDir, emptyOutDir: true, minify: false, chunkSizeWarningLimit: 5000 },
  })
  return outDir
}
