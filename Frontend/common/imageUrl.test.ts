import { describe, expect, it } from 'vitest'
import { DEFAULT_PRODUCT_IMAGE, MEDIA_ORIGIN, imageAddress, resolveImageUrl } from './imageUrl'

describe('the image address rule', () => {
  it.each([
    ['uploads/a.png', `${MEDIA_ORIGIN}/storage/uploads/a.png`],
    ['/img/a.png', '/img/a.png'],
    ['/storage/p/a.jpg', `${MEDIA_ORIGIN}/storage/p/a.jpg`],
    ['storage/p/a.jpg', `${MEDIA_ORIGIN}/storage/p/a.jpg`],
    ['HTTPS://cdn.example.test/A.png', 'HTTPS://cdn.example.test/A.png'],
    ['data:image/webp;base64,UklG', 'data:image/webp;base64,UklG'],
    ['blob:https://app/5e1f', 'blob:https://app/5e1f'],
    ['/demo/brands/brand_01.svg', '/demo/brands/brand_01.svg'],
  ])('loads %j from %s', (path, address) => {
    expect(resolveImageUrl(path)).toBe(address)
    expect(imageAddress(path)).toBe(address)
  })

  // A record must not make the page fetch from another host or run another scheme.
  it.each([
    '//tracker.example/p.gif',
    '/\\tracker.example/p.gif',
    '\\\\host\\share\\a.png',
    'javascript:alert(1)',
    'data:text/html,<script>alert(1)</script>',
    'file:///etc/passwd',
    'ftp://host/a.png',
    'C:\\pictures\\a.png',
    '',
    '  ',
    undefined,
    42,
  ])('refuses %j: no address, and the default product picture', (path) => {
    expect(imageAddress(path)).toBeNull()
    expect(resolveImageUrl(path)).toBe(DEFAULT_PRODUCT_IMAGE)
  })
})
