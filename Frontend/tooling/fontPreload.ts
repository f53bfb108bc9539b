// The interface's text font is a web font, requested only when the first
// screen is laid out. Until it arrives the engine lays the text out in the
// fallback families, and in WebKitGTK finding each of those through
// fontconfig cost about 300 ms before the first paint (some 140 lookups, one
// per family of the stack and size and weight in use). Asked for by the entry
// page, the font has arrived by the first layout and no fallback is looked up.
import type { HtmlTagDescriptor, Plugin } from 'vite'

/** Preload links, in the entry page's head, for the emitted files whose names match `files`. */
export function preloadTags(emitted: string[], files: RegExp, base: string): HtmlTagDescriptor[] {
  return emitted
    .filter((name) => files.test(name))
    .sort()
    .map((name) => ({
      tag: 'link',
      attrs: { rel: 'preload', as: 'font', type: 'font/woff2', href: base + name, crossorigin: true },
      injectTo: 'head',
    }))
}

/** Vite plugin: the entry page preloads the built font files whose names match `files`. */
export function fontPreload(files: RegExp): Plugin {
  let base = '/'
  return {
    name: 'qivo-font-preload',
    apply: 'build',
    configResolved(config) {
      base = config.base
    },
    transformIndexHtml: {
      order: 'post',
      handler: (_html, context) => preloadTags(Object.keys(context.bundle ?? {}), files, base),
    },
  }
}
