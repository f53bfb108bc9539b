import { afterEach, describe, expect, it } from 'vitest'
import { handsFocusBack, isTypingField, returnFocusTo } from './scanFocus'

function html(markup: string): HTMLElement {
  document.body.innerHTML = markup
  return document.body
}
const byId = (id: string) => document.getElementById(id)!

afterEach(() => {
  document.body.innerHTML = ''
})

describe('where a scan lands', () => {
  it.each([
    ['<input id="x">', true],
    ['<input id="x" type="search">', true],
    ['<input id="x" type="number">', true],
    ['<textarea id="x"></textarea>', true],
    ['<select id="x"><option>a</option></select>', true],
    ['<input id="x" type="checkbox">', false],
    ['<input id="x" type="submit">', false],
    ['<button id="x">Add</button>', false],
    ['<div id="x" tabindex="0">card</div>', false],
  ])('%s is a field typed in: %s', (markup, typed) => {
    html(markup)
    expect(isTypingField(byId('x'))).toBe(typed)
  })

  it.each([
    ['a button', '<button><span id="x">Add to Cart</span></button>', true],
    ['a product card', '<article class="product-card"><h6 id="x">Tea</h6></article>', true],
    ['an option of a list', '<ul><li role="option" id="x">Asma</li></ul>', true],
    ['a field', '<input id="x">', false],
    ['a button inside a field group label', '<label><input id="x" type="number"></label>', false],
    ['plain text', '<p id="x">Total Items</p>', false],
  ])('a click on %s hands the focus back: %s', (_case, markup, back) => {
    html(markup)
    expect(handsFocusBack(byId('x'))).toBe(back)
  })

  it.each([
    ['from a button', '<button id="from">Hold</button>', true],
    ['from the page', '', true],
    ['not while the cashier types in another field', '<input id="from">', false],
    ['not while the cashier chooses in a list', '<select id="from"><option>a</option></select>', false],
  ])('goes back to the search field %s', (_case, markup, moved) => {
    html(`<input id="search" type="search">${markup}`)
    document.getElementById('from')?.focus()
    expect(returnFocusTo(byId('search'))).toBe(moved)
    expect(document.activeElement === byId('search')).toBe(moved)
  })

  it('does nothing for a search field that has left the page', () => {
    const field = document.createElement('input')
    expect(returnFocusTo(field)).toBe(false)
    expect(returnFocusTo(null)).toBe(false)
  })
})
