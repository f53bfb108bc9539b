/**
 * Pakistani mobile numbers are typed as 03XXXXXXXXX, +92 3XX XXXXXXX or
 * 3XXXXXXXXX; all three become the 11-digit 03 form so that one number is
 * recognised whichever way it was written.
 */
export function normalizePhone(value: string | null | undefined): string {
  if (!value) return ''
  const digits = String(value).trim().replace(/\D/g, '')
  if (digits.startsWith('923') && digits.length === 12) return `0${digits.slice(2)}`
  if (digits.startsWith('03') && digits.length === 11) return digits
  if (digits.startsWith('3') && digits.length === 10) return `0${digits}`
  return digits
}
