import { describe, expect, it } from 'vitest'
import {
  replyData,
  replyDataList,
  replyList,
  replyListOrNull,
  replyRecord,
  replyRecordId,
  replyRecordOrNull,
  replyRecordWithId,
} from './replyEnvelope'

const rows = [{ id: 1 }, { id: 2 }]

describe('list readers', () => {
  // replyList: every list a store or service keeps (customers, branches, expenses, action notes, …)
  // replyListOrNull: the catalogue and the supplier and purchase lists, which refuse a reply that holds no list
  // replyDataList: the staff directory, whose server always wraps the list
  it.each<[string, unknown, unknown[] | null, unknown[]]>([
    ['a bare list', rows, rows, []],
    ['a wrapped list', { data: rows }, rows, rows],
    ['a wrapped list beside paging', { data: rows, current_page: 1, last_page: 3 }, rows, rows],
    ['a wrapped list with paging under meta', { data: rows, meta: { total: 2 } }, rows, rows],
    ['an empty bare list', [], [], []],
    ['a record in place of the list', { data: { id: 1 } }, null, []],
    ['a message alone', { message: 'no data' }, null, []],
    ['data that is null', { data: null }, null, []],
    ['a text body (an HTML page)', '<html>', null, []],
    ['no body', undefined, null, []],
    ['null', null, null, []],
  ])('%s', (_name, body, listOrNull, dataList) => {
    expect(replyListOrNull(body)).toEqual(listOrNull)
    expect(replyList(body)).toEqual(listOrNull ?? [])
    expect(replyDataList(body)).toEqual(dataList)
  })
})

describe('record readers', () => {
  const record = { id: 7, name: 'Rent' }
  // replyRecord: product writes, a posted sale, expense writes (through replyRecordWithId)
  // replyData: transfers, whose replies may carry any payload under data
  // replyRecordOrNull: supplier and purchase writes
  it.each<[string, unknown, { record: unknown; data: unknown; orNull: unknown; withId: unknown; id: unknown }]>([
    ['a bare record', record, { record, data: record, orNull: record, withId: record, id: 7 }],
    ['a wrapped record', { data: record, message: 'Saved' }, { record, data: record, orNull: record, withId: record, id: 7 }],
    ['a wrapped object without an id', { data: { name: 'Rent' } }, { record: { name: 'Rent' }, data: { name: 'Rent' }, orNull: { name: 'Rent' }, withId: null, id: undefined }],
    ['a message alone', { message: 'Deleted' }, { record: { message: 'Deleted' }, data: { message: 'Deleted' }, orNull: null, withId: null, id: undefined }],
    ['a wrapped list', { data: rows }, { record: rows, data: rows, orNull: null, withId: null, id: undefined }],
    ['a wrapped list beside an id', { data: rows, id: 3 }, { record: rows, data: rows, orNull: { data: rows, id: 3 }, withId: null, id: 3 }],
    ['a text under data beside an id', { data: 'ok', id: 3 }, { record: { data: 'ok', id: 3 }, data: 'ok', orNull: { data: 'ok', id: 3 }, withId: { data: 'ok', id: 3 }, id: 3 }],
    ['data that is null beside an id', { data: null, id: 3 }, { record: { data: null, id: 3 }, data: { data: null, id: 3 }, orNull: { data: null, id: 3 }, withId: { data: null, id: 3 }, id: 3 }],
    ['a bare list', rows, { record: rows, data: rows, orNull: null, withId: null, id: undefined }],
    ['a text body', '<html>', { record: '<html>', data: '<html>', orNull: null, withId: null, id: undefined }],
    ['no body', undefined, { record: undefined, data: undefined, orNull: null, withId: null, id: undefined }],
  ])('%s', (_name, body, expected) => {
    expect(replyRecord(body)).toEqual(expected.record)
    expect(replyData(body)).toEqual(expected.data)
    expect(replyRecordOrNull(body)).toEqual(expected.orNull)
    expect(replyRecordWithId(body)).toEqual(expected.withId)
    expect(replyRecordId(body)).toEqual(expected.id)
  })
})
