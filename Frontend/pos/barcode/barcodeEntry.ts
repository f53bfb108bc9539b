/** Barcode entry at the counter (being built). */
export function useBarcodeEntry() {
  return {
    lookupBarcode: (code: string): void => void code,
    scanWithPrompt: (): void => undefined,
  }
}
