import { it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { seedTransferShop } from './support/transferShop'
import { seedDb } from './fake-server/seed'

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
it('challan', async () => {
  seedTransferShop(suite.server.db, true)
  const L = (w: string) => `${w}:${'W'.repeat(65000)}`
  const [main, outlet] = suite.server.db.branches as Record<string, unknown>[]
  Object.assign(main, { name: L('main'), address: L('addr') }); Object.assign(outlet, { name: L('outlet'), address: L('oaddr') })
  ;(suite.server.db.products as Record<string, unknown>[])[0].name = L('product')
  ;(suite.server.db.transfers as Record<string, unknown>[])[0].transfer_number = L('transfer')
  const page = await suite.freshPage(1366, { height: 768 })
  await openSignedIn(page, suite.server, 701, '/transfers')
  await page.locator('tr[data-transfer="1"]').getByRole('button', { name: 'Print Challan' }).click()
  await page.locator('#printable-challan').waitFor()
  const info = await page.evaluate(() => {
    const out: string[] = []
    for (const sel of ['#printable-challan', '.challan-table', '.challan-parties', '.challan-head', '.challan-number']) { const e = document.querySelector<HTMLElement>(sel)!; const r = e.getBoundingClientRect(); out.push(`${sel} ${r.left}-${r.right} sw ${e.scrollWidth}`) }
    for (const el of document.querySelectorAll<HTMLElement>('#printable-challan .qty')) {
      const b = el.getBoundingClientRect()
      out.push(`${el.tagName} ${el.innerText} box ${b.left}-${b.right} sw ${el.scrollWidth} cw ${el.clientWidth}`)
      for (let up = el.parentElement; up && up !== document.body; up = up.parentElement) {
        const s = getComputedStyle(up)
        if (s.overflowX !== 'visible' || s.overflowY !== 'visible') { const r = up.getBoundingClientRect(); out.push(`  clip ${up.className} ${r.left}-${r.right}`) }
      }
    }
    return out
  })
  console.log(info.join('\n'))
  const { cutElements } = await import('./support/wholeInView')
  console.log('CUT', JSON.stringify(await cutElements(page, '#printable-challan .qty, #challan-dialog button', 'x')))
  const q = await page.evaluate(() => { const el = document.querySelector<HTMLElement>('#printable-challan td.qty')!; const s = getComputedStyle(el); const r = document.createRange(); r.selectNodeContents(el); return JSON.stringify({ pl: s.paddingLeft, pr: s.paddingRight, bl: s.borderLeftWidth, box: el.getBoundingClientRect().toJSON(), rects: [...r.getClientRects()].map((x) => [x.left, x.right]) }) })
  console.log('Q', q)
})
