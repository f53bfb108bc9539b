import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import { fileURLToPath, URL } from 'node:url'
import { usedCssSubset } from './tooling/usedCssSubset'
import { fontPreload } from './tooling/fontPreload'

// Assets are addressed from the root so that a reload on a deep route
// (for example /inventory/products) still finds its scripts, in a browser
// and inside the desktop shell alike.
export default defineConfig({
  base: '/',
  plugins: [
    vue(),
    usedCssSubset(fileURLToPath(new URL('.', import.meta.url))),
    // The text font (Inter, Latin letters) in the weights the interface uses.
    fontPreload(/^assets\/inter-latin-\d+-normal-[\w-]+\.woff2$/),
  ],
  resolve: {
    alias: { '@': fileURLToPath(new URL('.', import.meta.url)) },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    chunkSizeWarningLimit: 1500,
  },
})
