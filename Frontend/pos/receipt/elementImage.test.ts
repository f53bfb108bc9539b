import { afterEach, describe, expect, it, vi } from 'vitest'
import { styleSheetsLoaded } from './elementImage'

afterEach(() => vi.useRealTimers())

function copyWith(links: number): { doc: Document; links: HTMLLinkElement[] } {
  const doc = document.implementation.createHTMLDocument('copy')
  const made = Array.from({ length: links }, (_, i) => {
    const link = doc.createElement('link')
    link.rel = 'stylesheet'
    link.href = `/assets/sheet-${i}.css`
    doc.head.appendChild(link)
    return link
  })
  return { doc, links: made }
}

async function settledWithin(promise: Promise<void>, ms: number): Promise<boolean> {
  let done = false
  void promise.then(() => (done = true))
  await vi.advanceTimersByTimeAsync(ms)
  return done
}

describe('waiting for the copied style sheets before the receipt is measured', () => {
  it('goes on at once when there is no sheet to wait for', async () => {
    vi.useFakeTimers()
    expect(await settledWithin(styleSheetsLoaded(copyWith(0).doc), 0)).toBe(true)
  })

  it('waits until every sheet has loaded or failed', async () => {
    vi.useFakeTimers()
    const { doc, links } = copyWith(2)
    const ready = styleSheetsLoaded(doc, 5000)
    links[0].dispatchEvent(new Event('load'))
    expect(await settledWithin(ready, 100)).toBe(false)
    links[1].dispatchEvent(new Event('error'))
    expect(await settledWithin(ready, 0)).toBe(true)
  })

  it('gives up on a sheet that never arrives', async () => {
    vi.useFakeTimers()
    const ready = styleSheetsLoaded(copyWith(1).doc, 5000)
    expect(await settledWithin(ready, 4999)).toBe(false)
    expect(await settledWithin(ready, 1)).toBe(true)
  })
})
