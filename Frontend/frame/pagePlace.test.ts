// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { placeAfter } from './pagePlace'

const at = (path: string) => ({ path })

describe('where the window stands after a navigation', () => {
  it.each([
    ['a link to another page', '/expenses', '/', null, false, { kind: 'top' }],
    ['the menu to another section of the same page', '/inventry', '/inventry', null, false, { kind: 'top' }],
    ['a redirect that replaces the entry with another page', '/', '/businesssetup1', null, true, { kind: 'top' }],
    ['a screen rewriting its own address', '/supplierpayable', '/supplierpayable', null, true, { kind: 'keep' }],
    ['a screen rewriting its address in other letter case', '/inventry', '/Inventry', null, true, { kind: 'keep' }],
    ['back to a scrolled entry', '/', '/expenses', { left: 0, top: 640 }, false, { kind: 'restore', left: 0, top: 640 }],
    ['forward to a scrolled entry of the same page', '/expenses', '/expenses', { left: 0, top: 120 }, true, { kind: 'restore', left: 0, top: 120 }],
  ] as const)('%s', (_case, to, from, saved, replaced, expected) => {
    expect(placeAfter(at(to), at(from), saved, replaced)).toEqual(expected)
  })
})
