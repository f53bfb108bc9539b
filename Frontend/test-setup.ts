// Every unit test gets a fresh IndexedDB implementation in jsdom.
import 'fake-indexeddb/auto'
