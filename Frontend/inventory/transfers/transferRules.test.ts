// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { OPTION_NAME_CHARACTERS } from '@/common/ui/clampedText'
import { AxiosError, AxiosHeaders } from 'axios'
import type { branch } from '@/session/branchContext'
import {
  actionWords,
  branchChoice,
  branchText,
  createBody,
  dateTimeText,
  destinationChoices,
  failureText,
  formProblem,
  itemsText,
  newTransferForm,
  productChoice,
  receivedQuantity,
  sentQuantity,
  statusView,
  unitCostText,
  type transfer_form,
} from './transferRules'
import { challanLines, partyLines } from './challanView'

const BRANCHES: branch[] = [
  { id: 1, name: 'Tariq Road', code: 'MAIN', is_primary: true, status: 'active' },
  { id: 2, name: 'Clifton Outlet', code: 'CLF', status: 'active' },
  { id: 3, name: 'Gulshan Branch', status: 'active' },
]

describe('status of a transfer', () => {
  it.each([
    ['draft', 'Draft', 'grey', ['dispatch', 'cancel']],
    ['dispatched', 'In-Transit', 'amber', ['receive', 'cancel']],
    ['received', 'Received', 'green', []],
    ['cancelled', 'Cancelled', 'red', []],
    ['in_transit', 'In_transit', 'light', []],
    ['on_hold', 'On_hold', 'light', []],
    [undefined, '', 'light', []],
    ['', '', 'light', []],
  ])('%j shows %j on a %s badge and offers %j', (status, label, tone, actions) => {
    expect(statusView(status)).toEqual({ label, tone, actions })
  })
})

describe('list and detail texts', () => {
  it.each([
    [{ name: 'Clifton Outlet' }, 2, 'Clifton Outlet'],
    [null, 7, 'Branch #7'],
    [{ name: '' }, 3, 'Branch #3'],
  ])('branch %j (id %j) reads %j', (embedded, id, expected) => {
    expect(branchText(embedded, id)).toBe(expected)
  })

  it.each([
    [{ id: 1, items: [{ product_id: 1 }, { product_id: 2 }] }, '2 products'],
    [{ id: 1, items: [{ product_id: 1 }] }, '1 product'],
    [{ id: 1, items: null }, '0 products'],
    [{ id: 1 }, '0 products'],
  ])('lines of %j read %j', (transfer, expected) => {
    expect(itemsText(transfer)).toBe(expected)
  })

  it.each([
    // line, sent, received, unit cost
    [{ product_id: 1, quantity_requested: '5.000', quantity_sent: '4.500', quantity_received: '4.500', unit_cost: '1234.5' }, '4.5', '4.5', 'Rs 1,234.5'],
    [{ product_id: 1, quantity_requested: 2.5, quantity_sent: null, quantity_received: null, unit_cost: null }, '2.5', '-', '-'],
    [{ product_id: 1, quantity_requested: '1200', quantity_received: 0 }, '1,200', '0', '-'],
  ])('line %j: sent %s, received %s, unit cost %s', (line, sent, received, cost) => {
    expect([sentQuantity(line), receivedQuantity(line), unitCostText(line)]).toEqual([sent, received, cost])
  })

  it.each([
    [null, '-'],
    ['', '-'],
    ['not a time', '-'],
  ])('a timestamp %j shows %j', (value, expected) => {
    expect(dateTimeText(value)).toBe(expected)
  })

  it('shows a timestamp as the local date and the local hh:mm', () => {
    // 23:40 UTC is already the next day in Karachi (UTC+5).
    const text = dateTimeText('2026-03-01T23:40:00Z')
    expect(text).toBe(`${new Date(2026, 2, 2).toLocaleDateString()} ${new Date(2026, 2, 2, 4, 40).toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' })}`)
  })

  const long = 'W'.repeat(65_000)
  const cut = `${'W'.repeat(OPTION_NAME_CHARACTERS)}…`
  it.each([
    ['a product with its cost', { id: 4, name: 'Sugar 1 kg', cost_price: 150 }, 'Sugar 1 kg (Cost: 150)'],
    ['one without a cost', { id: 5, name: 'Tea', cost_price: null }, 'Tea (Cost: 0.00)'],
    ['one without a name', { id: 6, name: '', cost_price: 90 }, 'Product #6 (Cost: 90)'],
    ['a name of any length, its start', { id: 7, name: long, cost_price: 150 }, `${cut} (Cost: 150)`],
  ])('the form offers %s', (_case, p, expected) => {
    expect(productChoice(p)).toBe(expected)
  })

  it.each([
    ['a branch with its code', { id: 2, name: 'Clifton Outlet', code: 'CLF' }, 'Clifton Outlet (CLF)'],
    ['a branch without one', { id: 3, name: 'Gulshan Branch', code: '' }, 'Gulshan Branch'],
    ['a name and a code of any length, their starts', { id: 4, name: long, code: long }, `${cut} (${cut})`],
  ])('the form offers %s by name', (_case, b, expected) => {
    expect(branchChoice(b as branch)).toBe(expected)
  })
})

describe('the create form', () => {
  it('starts from the first active branch, no destination and one line of quantity 1', () => {
    expect(newTransferForm(BRANCHES)).toEqual({ from_branch_id: 1, to_branch_id: '', notes: '', items: [{ product_id: '', quantity: '1' }] })
    expect(newTransferForm([]).from_branch_id).toBe('')
  })

  it('never offers the source as destination', () => {
    expect(destinationChoices(BRANCHES, 2).map((b) => b.id)).toEqual([1, 3])
    expect(destinationChoices(BRANCHES, '').map((b) => b.id)).toEqual([1, 2, 3])
  })

  const filled = (fields: Partial<transfer_form> = {}): transfer_form => ({
    from_branch_id: 1,
    to_branch_id: 2,
    notes: 'Eid rush',
    items: [{ product_id: 7, quantity: '2.500' }, { product_id: 9, quantity: '4' }],
    ...fields,
  })

  it.each<[string, Partial<transfer_form>, string | null]>([
    ['a complete form', {}, null],
    ['no source', { from_branch_id: '' }, 'Choose the source branch.'],
    ['no destination', { to_branch_id: '' }, 'Choose the destination branch.'],
    ['the source changed to the destination chosen before', { from_branch_id: 2 }, 'The source and destination are the same branch. Choose another destination.'],
    ['the same branch as number and text', { from_branch_id: '2' }, 'The source and destination are the same branch. Choose another destination.'],
    ['a line without product', { items: [{ product_id: 7, quantity: '1' }, { product_id: '', quantity: '3' }] }, 'Line 2: choose a product.'],
    ['a quantity of 0', { items: [{ product_id: 7, quantity: '0' }] }, 'Line 1: the quantity must be a number above 0.'],
    ['a negative quantity', { items: [{ product_id: 7, quantity: '-2' }] }, 'Line 1: the quantity must be a number above 0.'],
    ['a quantity that is no number', { items: [{ product_id: 7, quantity: '2 boxes' }] }, 'Line 1: the quantity must be a number above 0.'],
    ['a blank quantity', { items: [{ product_id: 7, quantity: '  ' }] }, 'Line 1: the quantity must be a number above 0.'],
    ['no line at all', { items: [] }, 'Add at least one product to transfer.'],
  ])('%s: %j', (_case, fields, problem) => {
    expect(formProblem(filled(fields))).toBe(problem)
  })

  it('sends the keys in order with every line in row order and each quantity exactly as typed', () => {
    const body = createBody(filled())
    expect(JSON.stringify(body)).toBe(
      '{"from_branch_id":1,"to_branch_id":2,"notes":"Eid rush","items":[{"product_id":7,"quantity":"2.500"},{"product_id":9,"quantity":"4"}]}',
    )
  })
})

describe('failure messages', () => {
  const replied = (status: number, data: unknown) =>
    new AxiosError('Request failed with status code ' + status, 'ERR_BAD_REQUEST', undefined, undefined, {
      status,
      statusText: '',
      headers: {},
      config: { headers: new AxiosHeaders() },
      data,
    })

  it.each([
    ['the server message', replied(422, { message: 'Only draft transfers can be dispatched.' }), 'Dispatch failed: Only draft transfers can be dispatched.'],
    ['the error message when the reply has none', replied(500, {}), 'Dispatch failed: Request failed with status code 500'],
    ['the error message without a reply', new Error('Network Error'), 'Dispatch failed: Network Error'],
  ])('carry %s after the prefix', (_case, error, expected) => {
    expect(failureText('Dispatch failed: ', error)).toBe(expected)
  })
})

describe('the delivery challan', () => {
  it.each([
    [{ name: 'Tariq Road', address: 'Shop 4, Tariq Road', city: 'Karachi', phone: '021-3456789' }, ['Tariq Road', 'Shop 4, Tariq Road', 'Phone: 021-3456789']],
    [{ name: 'Gulshan Branch', address: '', city: 'Karachi', phone: null }, ['Gulshan Branch', 'Karachi', 'Phone: -']],
    [null, ['-', 'Phone: -']],
  ])('names the branch %j in the lines %j', (party, lines) => {
    expect(partyLines(party)).toEqual(lines)
  })

  it('numbers the lines, shows what was sent (else asked for) and what was received (else -)', () => {
    const lines = challanLines({
      items: [
        { product_name: 'Basmati Rice 5 kg', quantity_requested: '10.000', quantity_sent: '8.000', quantity_received: '8.000' },
        { product_name: 'Tea 900g', quantity_requested: '2.500', quantity_sent: null, quantity_received: null },
      ],
    })
    expect(lines).toEqual([
      { position: 1, product: 'Basmati Rice 5 kg', sent: '8', received: '8' },
      { position: 2, product: 'Tea 900g', sent: '2.5', received: '-' },
    ])
    expect(challanLines({})).toEqual([])
  })
})

describe('what the page says of an action whose reply was lost', () => {
  const FSI = '\u2068'
  const PDI = '\u2069'
  it.each([
    [{ id: 4, transfer_number: 'ST-2026-0004', status: 'draft' }, 'dispatch', 'ST-2026-0004', 'the dispatch', 'dispatched', 'it may still read Draft, with its Dispatch button.', 'Press Dispatch again once'],
    [{ id: 3, transfer_number: 'ST-2026-0003', status: 'dispatched' }, 'receive', 'ST-2026-0003', 'the receipt', 'received', 'it may still read In-Transit, with its Receive button.', 'Press Receive again once'],
    [{ id: 3, transfer_number: 'ST-2026-0003', status: 'dispatched' }, 'cancel', 'ST-2026-0003', 'the cancellation', 'cancelled', 'it may still read In-Transit, with its Cancel Transfer button.', 'Press Cancel Transfer again, with the same reason, once'],
    [{ id: 9 }, 'dispatch', '#9', 'the dispatch', 'dispatched', 'Its row below may not show it yet. Press', 'Press Dispatch again once'],
  ] as const)('%o, %s: names the transfer, the action and what its row may not show', (transfer, action, number, noun, done, row, press) => {
    const words = actionWords(transfer, action)
    const name = `transfer ${FSI}${number}${PDI}`
    expect(words.checking).toBe(`No reply from the server to ${noun} of ${name}. Checking whether it was ${done}…`)
    expect(words.notRecorded).toContain(`${noun.replace('the', 'The')} of ${name} was not recorded.`)
    expect(words.checkFailed).toContain(`to ${noun} of ${name}, and the transfers could not be read, so it is not known whether it was ${done}.`)
    expect(words.checkFailed).toContain(row)
    expect(words.checkFailed).toContain(press)
    // Nothing was typed for it: nothing is said to be kept.
    expect(words.checkFailed).not.toContain('entered')
  })

  it.each([
    ['reads as stored: a direction override in it is dropped, and it is set apart from the sentence', '\u202EEXE.1-UKS', 'EXE.1-UKS'],
    ['is cut to a name\'s room', 'T'.repeat(65_000), `${'T'.repeat(OPTION_NAME_CHARACTERS)}…`],
  ])('a transfer number that %s', (_case, number, shown) => {
    const words = actionWords({ id: 1, transfer_number: number, status: 'draft' }, 'dispatch')
    expect(words.checking).toContain(`of transfer ${FSI}${shown}${PDI}. Checking`)
  })
})
