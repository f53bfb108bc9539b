// @vitest-environment node
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, describe, expect, it } from 'vitest'
import { builtClassPrefixes, keepUsedRules, readSources } from './usedCssSubset'

// A small icon sheet in the shape of bootstrap-icons and Font Awesome.
const SHEET = `
@font-face { font-family: "bootstrap-icons"; font-display: block; src: url("./fonts/bootstrap-icons.woff2") format("woff2"); }
.bi::before, [class^="bi-"]::before, [class*=" bi-"]::before { font-family: bootstrap-icons !important; }
.bi-cash::before { content: "\\f1"; }
.bi-cash-stack::before { content: "\\f2"; }
.bi-alarm::before { content: "\\f3"; }
:root { --fa-style-family-classic: "Font Awesome 6 Free"; }
.fa-solid, .fas { font-weight: 900; }
.fa-store::before { content: "\\f4"; }
.fa-flask::before { content: "\\f5"; }
`

describe('icon sheet subset', () => {
  it.each([
    ['a class in a template', { raw: '<i class="bi bi-cash"></i>', extension: 'vue' }, ['.bi-cash::before'], ['.bi-cash-stack', '.bi-alarm', '.fa-store']],
    ['a class named in a script table', { raw: "const ICONS = { paid: 'bi-cash-stack', store: 'fa-store' }", extension: 'ts' }, ['.bi-cash-stack::before', '.fa-store::before'], ['.bi-alarm', '.fa-flask']],
    ['no icon at all', { raw: '<p>Total</p>', extension: 'html' }, [], ['.bi-cash', '.bi-alarm', '.fa-store', '.fa-flask']],
  ])('keeps the rules of %s and drops the others', async (_, source, kept, dropped) => {
    const css = await keepUsedRules(SHEET, [source])
    for (const rule of kept) expect(css).toContain(rule)
    for (const rule of dropped) expect(css).not.toContain(rule)
  })

  it('keeps the fonts, the base rule every icon needs and the custom properties', async () => {
    const css = await keepUsedRules(SHEET, [{ raw: '<i class="bi bi-alarm"></i><i class="fa-solid fa-flask"></i>', extension: 'vue' }])
    expect(css).toContain('@font-face')
    expect(css).toContain('bootstrap-icons.woff2')
    expect(css).toContain('[class^="bi-"]::before')
    expect(css).toContain('--fa-style-family-classic')
    expect(css).toContain('.fa-solid')
  })
})

// Rules in the shape of Bootstrap's.
const BOOTSTRAP = `
:root { --bs-primary: #0d6efd; }
@keyframes spinner-border { to { transform: rotate(360deg); } }
.btn { display: inline-block; }
.btn-primary { --bs-btn-bg: #0d6efd; }
.btn-success { --bs-btn-bg: #198754; }
.btn-check:checked + .btn { color: red; }
.alert-danger { color: #842029; }
.text-bg-success { color: #fff !important; }
.bg-success { background: #198754 !important; }
.modal-dialog { margin: 0.5rem; }
@media (min-width: 576px) { .modal-dialog { max-width: 500px; } .col-sm-6 { width: 50%; } }
`

/** The class selectors of `css`, each once. */
const classesOf = (css: string) => new Set([...css.matchAll(/\.(-?[_a-zA-Z][\w-]*)/g)].map((match) => match[1]))

describe('Bootstrap subset', () => {
  it('keeps what the sources use, with every class of a family the code puts together, and drops the rest', async () => {
    const sources = [
      { raw: '<button class="btn" :class="`btn-${tone}`"><span class="badge text-bg-success">Paid</span></button>', extension: 'vue' },
      { raw: "export const cell = (wide: boolean) => (wide ? 'col-sm-6' : 'col')", extension: 'ts' },
    ]
    const css = await keepUsedRules(BOOTSTRAP, sources)
    // "bg-success" occurs only inside "text-bg-success"; nothing opens a dialog or an alert.
    expect([...classesOf(css)].sort()).toEqual(['btn', 'btn-check', 'btn-primary', 'btn-success', 'col-sm-6', 'text-bg-success'])
    expect(css).toContain('--bs-primary')
    expect(css).toContain('@keyframes spinner-border')
  })

  it.each([
    ['a template literal', '<p :class="`alert-${kind}`"></p>', ['alert-']],
    ['a concatenation', "const cls = 'text-' + tone", ['text-']],
    ['classes written whole', '<p class="alert alert-danger text-success"></p>', []],
    ['several in one file', "`role-${a}` + 'x' ; 'status-' + b", ['role-', 'status-']],
  ])('finds the prefix of classes put together in %s', (_, raw, prefixes) => {
    expect(builtClassPrefixes([{ raw, extension: 'vue' }])).toEqual(prefixes)
  })
})

describe('interface sources read for the subset', () => {
  const root = mkdtempSync(join(tmpdir(), 'icon-sources-'))
  afterAll(() => rmSync(root, { recursive: true, force: true }))

  it('reads the interface files and leaves out packages, build output and other kinds', () => {
    const files: Record<string, string> = {
      'frame/App.vue': 'bi-house',
      'pos/grid.ts': 'bi-cart',
      'index.html': 'bi-app',
      'node_modules/pkg/index.ts': 'bi-from-package',
      'dist/assets/index.ts': 'bi-from-build',
      'notes.md': 'bi-from-notes',
    }
    for (const [name, text] of Object.entries(files)) {
      mkdirSync(join(root, name, '..'), { recursive: true })
      writeFileSync(join(root, name), text)
    }
    const read = readSources(root).map((source) => `${source.extension}:${source.raw}`).sort()
    expect(read).toEqual(['html:bi-app', 'ts:bi-cart', 'vue:bi-house'])
  })
})
