import { describe, expect, it } from 'vitest'
import { IMAGE_TOO_LARGE, MAX_IMAGE_BYTES, NOT_AN_IMAGE, imageFileProblem, readAsDataUrl } from './imageFile'

describe('a chosen picture', () => {
  it.each([
    ['a PNG', 'image/png', 1200, null],
    ['an image of exactly 5 MB', 'image/webp', MAX_IMAGE_BYTES, null],
    ['an image one byte over 5 MB', 'image/jpeg', MAX_IMAGE_BYTES + 1, IMAGE_TOO_LARGE],
    ['a PDF', 'application/pdf', 100, NOT_AN_IMAGE],
    ['a file of no known type', '', 100, NOT_AN_IMAGE],
  ])('%s', (_label, type, size, problem) => {
    expect(imageFileProblem({ type, size })).toBe(problem)
  })

  it('is previewed as a data address', async () => {
    await expect(readAsDataUrl(new Blob(['hi'], { type: 'image/png' }))).resolves.toBe('data:image/png;base64,aGk=')
  })
})
