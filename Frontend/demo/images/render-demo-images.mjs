// Draws the demo catalogue's pictures into public/demo/: the SVG of each,
// and for the pictures the seed names as .webp a 200 x 200 WebP (quality 75)
// made with Debian's rsvg-convert and cwebp.
//
//   cd Frontend && node demo/images/render-demo-images.mjs
import { runnerImport } from 'vite'
import { execFileSync } from 'node:child_process'
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'

const frontend = fileURLToPath(new URL('../..', import.meta.url))
const publicDir = join(frontend, 'public')
const { module } = await runnerImport(join(frontend, 'demo/images/demoImages.ts'), { configFile: join(frontend, 'vite.config.ts') })
const named = new Set(module.seedImagePaths())
const scratch = mkdtempSync(join(tmpdir(), 'qivo-demo-images-'))

try {
  for (const image of module.demoImageSet()) {
    const svgFile = join(publicDir, image.path)
    mkdirSync(dirname(svgFile), { recursive: true })
    writeFileSync(svgFile, image.svg)
    const webp = image.path.replace(/\.svg$/, '.webp')
    if (!named.has(webp)) continue
    const png = join(scratch, 'image.png')
    execFileSync('rsvg-convert', ['-w', '200', '-h', '200', '-o', png, svgFile])
    execFileSync('cwebp', ['-quiet', '-q', '75', '-m', '6', png, '-o', join(publicDir, webp)])
  }
} finally {
  rmSync(scratch, { recursive: true, force: true })
}
console.log(`Drew ${module.demoImageSet().length} pictures into ${join(publicDir, 'demo')}`)
