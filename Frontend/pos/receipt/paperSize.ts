import { PAPER_SIZE_KEY, readKey, writeKey } from '@/session/localKeys'

/**
 * The receipt roll width, shared with the receipt template settings, which
 * may also store "A4": anything but "58mm" lays the receipt out at 80 mm.
 */
export type roll_width = '80mm' | '58mm'
export const ROLL_WIDTHS: readonly roll_width[] = ['80mm', '58mm']

export function storedPaperSize(): string {
  return readKey(PAPER_SIZE_KEY) ?? '80mm'
}

export function storePaperSize(size: roll_width): void {
  writeKey(PAPER_SIZE_KEY, size)
}

export function isNarrowRoll(size: string): boolean {
  return size === '58mm'
}
