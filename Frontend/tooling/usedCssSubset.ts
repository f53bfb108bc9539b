// The shipped style sheets name far more than the interface uses: Bootstrap's
// 230 KB and the icon fonts' 155 KB (about 2,000 icon rules) against a few
// hundred classes. The engine receives and parses all of it before the first
// screen is painted, and matches against it on every style change. The build
// keeps only the rules whose classes occur in the interface's own sources,
// with the fonts, keyframes and custom properties whole.
import { readFileSync, readdirSync } from 'node:fs'
import { join, extname } from 'node:path'
import { PurgeCSS } from 'purgecss'
import type { Plugin } from 'vite'

/** Source text and its kind, as PurgeCSS reads it. */
export interface SourceText {
  raw: string
  extension: string
}

const TRIMMED_SHEET = /\/node_modules\/(bootstrap|bootstrap-icons|@fortawesome\/fontawesome-free)\/.+\.css$/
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

// A class put together in code (`btn-${tone}`, 'alert-' + kind) never occurs
// whole in the sources: its prefix does, before the part that varies.
const BUILT_CLASS_PREFIX = [/([A-Za-z][\w-]*-)\$\{/g, /['"`]([A-Za-z][\w-]*-)['"`]\s*\+/g]

/** The prefixes of classes the sources put together in code, e.g. "btn-" of `btn-${tone}`. */
export function builtClassPrefixes(sources: SourceText[]): string[] {
  const prefixes = new Set<string>()
  for (const { raw } of sources) {
    for (const pattern of BUILT_CLASS_PREFIX) for (const match of raw.matchAll(pattern)) prefixes.add(match[1])
  }
  return [...prefixes].sort()
}

/** `css` with only the rules whose classes occur somewhere in `sources`, or
 *  start with a prefix the sources build classes from; @font-face rules,
 *  keyframes and custom properties stay whole. */
export async function keepUsedRules(css: string, sources: SourceText[]): Promise<string> {
  // A prefix is letters, digits, "_" and "-" only: nothing in it needs escaping.
  const built = builtClassPrefixes(sources).map((prefix) => new RegExp('^' + prefix))
  const [result] = await new PurgeCSS().purge({ content: sources, css: [{ raw: css }], safelist: { standard: built } })
  return result?.css ?? css
}

/** Vite plugin: trims Bootstrap's and the icon fonts' style sheets in a production build. */
export function usedCssSubset(root: string): Plugin {
  let sources: SourceText[] = []
  return {
    name: 'qivo-used-css-subset',
    apply: 'build',
    enforce: 'pre',
    buildStart() {
      sources = readSources(root)
    },
    async transform(code, id) {
      if (!TRIMMED_SHEET.test(id.split('?', 1)[0].replaceAll('\\', '/'))) return null
      return { code: await keepUsedRules(code, sources), map: null }
    },
  }
}
