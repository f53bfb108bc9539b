// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { preloadTags } from './fontPreload'

const INTER = /^assets\/inter-latin-\d+-normal-[\w-]+\.woff2$/

describe('font preload links', () => {
  it('links the text font files in every weight, and nothing else the build emitted', () => {
    const emitted = [
      'assets/index-Dh9CxB2.js',
      'assets/inter-latin-600-normal-LgqL8muc.woff2',
      'assets/inter-latin-400-normal-C38fXH4l.woff2',
      'assets/inter-latin-400-normal-BOOWlyy6.woff',
      'assets/inter-cyrillic-400-normal-x1.woff2',
      'assets/bootstrap-icons-mSm7cUeB.woff2',
    ]
    expect(preloadTags(emitted, INTER, '/')).toEqual([
      { tag: 'link', attrs: { rel: 'preload', as: 'font', type: 'font/woff2', href: '/assets/inter-latin-400-normal-C38fXH4l.woff2', crossorigin: true }, injectTo: 'head' },
      { tag: 'link', attrs: { rel: 'preload', as: 'font', type: 'font/woff2', href: '/assets/inter-latin-600-normal-LgqL8muc.woff2', crossorigin: true }, injectTo: 'head' },
    ])
  })

  it('addresses the files from the build base, and links none when the font was not emitted', () => {
    expect(preloadTags(['assets/inter-latin-700-normal-Yt3aPRUw.woff2'], INTER, '/app/')[0].attrs?.href).toBe('/app/assets/inter-latin-700-normal-Yt3aPRUw.woff2')
    expect(preloadTags(['assets/index-Dh9CxB2.js'], INTER, '/')).toEqual([])
  })
})
