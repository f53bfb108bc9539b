// The icon fonts' style sheets name every icon they have (about 2,000
// bootstrap-icons and Font Awesome rules, 155 KB) though the interface uses a
// few hundred at most; the engine parses all of them before the first screen
// can run. The build keeps only the rules of icon classes that occur in the
// interface's own sources, with the fonts and base rules they rely on.
import { readFileSync, readdirSync } from 'node:fs'
import { join, extname } from 'node:path'
import { PurgeCSS } from 'purgecss'
import type { Plugin } from 'vite'

/** Source text and its kind, as PurgeCSS reads it. */
export interface SourceText {
  raw: string
  extension: string
}

const ICON_SHEET = /\/node_modules\/(bootstrap-icons|@fortawesome\/fontawesome-free)\/.+\.css$/
const SOURCE_KINDS = new Set(['.vue', '.ts', '.html'])
const SKIPPED_FOLDERS = new Set(['node_modules', 'dist'])

/** Every .vue, .ts and .html file under `root`, build output and packages left out. */
export function readSources(root: string): SourceText[] {
  const found: SourceText[] = []
  const visit = (folder: string) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      if (entry.isDirectory()) {
        if (!SKIPPED_FOLDERS.has(entry.name) && !entry.name.startsWith('.')) visit(join(folder, entry.name))
      } else if (SOURCE_KINDS.has(extname(entry.name))) {
        found.push({ raw: readFileSync(join(folder, entry.name), 'utf8'), extension: extname(entry.name).slice(1) })
      }
    }
  }
  visit(root)
  return found
}

/** `css` with only the rules whose classes occur somewhere in `sources`;
 *  @font-face rules and custom properties stay whole. */
export async function keepUsedRules(css: string, sources: SourceText[]): Promise<string> {
  const [result] = await new PurgeCSS().purge({ content: sources, css: [{ raw: css }] })
  return result?.css ?? css
}

/** Vite plugin: trims the icon fonts' style sheets in a production build. */
export function iconCssSubset(root: string): Plugin {
  let sources: SourceText[] = []
  return {
    name: 'qivo-icon-css-subset',
    apply: 'build',
    enforce: 'pre',
    buildStart() {
      sources = readSources(root)
    },
    async transform(code, id) {
      if (!ICON_SHEET.test(id.split('?', 1)[0].replaceAll('\\', '/'))) return null
      return { code: await keepUsedRules(code, sources), map: null }
    },
  }
}
