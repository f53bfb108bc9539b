import { describe, expect, it } from 'vitest'
import { receiptImageFileName, shareReference } from './receiptShare'

describe('receipt image file name', () => {
  it.each([
    ['INV-00001234', 'QIVO-Invoice-INV00001234.png'],
    ['INV-OFFLINE-123456', 'QIVO-Invoice-INVOFFLINE123456.png'],
    ['../../etc/passwd', 'QIVO-Invoice-etcpasswd.png'],
    ['<img src=x onerror=alert(1)>', 'QIVO-Invoice-imgsrcxonerroralert1.png'],
    ['', 'QIVO-Invoice-INV.png'],
    [undefined, 'QIVO-Invoice-INV.png'],
    [null, 'QIVO-Invoice-INV.png'],
  ])('%j gives %s', (invoiceNumber, fileName) => {
    expect(receiptImageFileName(invoiceNumber)).toBe(fileName)
  })

  it('names the invoice in the share texts as the receipt shows it', () => {
    expect([shareReference('INV-00001234'), shareReference(''), shareReference(undefined)]).toEqual(['INV-00001234', 'INV', 'INV'])
  })
})
