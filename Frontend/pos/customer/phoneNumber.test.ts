// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { normalizePhone } from './phoneNumber'

describe('normalizePhone', () => {
  it.each([
    ['empty', '', ''],
    ['missing', undefined, ''],
    ['null', null, ''],
    ['03 form with a dash', '0300-1234567', '03001234567'],
    ['03 form plain', '03001234567', '03001234567'],
    ['+92 form with spaces', '+92 300 1234567', '03001234567'],
    ['92 form without plus', '923001234567', '03001234567'],
    ['10 digits without the leading 0', '300 1234567', '03001234567'],
    ['blanks around it', '  0321-7654321  ', '03217654321'],
    ['a landline keeps its digits', '(021) 3456-7890', '02134567890'],
    ['+92 landline is not a mobile: digits only', '+92 21 34567890', '922134567890'],
    ['too short: digits only', '0300-12', '030012'],
    ['13 digits starting 923 is left alone', '9230012345678', '9230012345678'],
    ['11 digits starting 3 is left alone', '30012345678', '30012345678'],
    ['letters only', 'n/a', ''],
  ])('%s', (_case, input, expected) => {
    expect(normalizePhone(input)).toBe(expected)
  })
})
