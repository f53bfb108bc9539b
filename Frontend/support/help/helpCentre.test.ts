// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { answerHtml, shownQuestions } from './helpCentre'
import { HELP_QUESTIONS } from './helpQuestions'
import { HELP_TOPICS, type help_question } from './helpTopics'

describe('help questions', () => {
  it('numbers 1 to 90 once each, ten per topic in topic order', () => {
    expect(HELP_QUESTIONS.map((q) => q.id)).toEqual(Array.from({ length: 90 }, (_, i) => i + 1))
    HELP_TOPICS.forEach((topic, index) => {
      const ids = HELP_QUESTIONS.filter((q) => q.category === topic.id).map((q) => q.id)
      expect(ids).toEqual(Array.from({ length: 10 }, (_, i) => index * 10 + i + 1))
    })
  })

  it('has 8 questions of two steps, 51 of three, 21 of four and 10 of five', () => {
    const counts: Record<number, number> = {}
    for (const q of HELP_QUESTIONS) counts[q.steps.length] = (counts[q.steps.length] ?? 0) + 1
    expect(counts).toEqual({ 2: 8, 3: 51, 4: 21, 5: 10 })
  })

  it('leaves no text empty and no question asked twice', () => {
    for (const q of HELP_QUESTIONS) {
      expect([q.question, q.answer, q.tip, ...q.steps].every((t) => t.trim().length > 0)).toBe(true)
    }
    expect(new Set(HELP_QUESTIONS.map((q) => q.question)).size).toBe(90)
  })
})

describe('shownQuestions', () => {
  const fixture: help_question[] = [
    { id: 3, category: 'pos', question: 'Scan a code', answer: 'Use the scanner.', steps: ['khata step'], tip: 'Keep it clean.' },
    { id: 1, category: 'dashboard', question: 'Read the cards', answer: 'The KHATA card shows dues.', steps: ['a'], tip: 'Look daily.' },
    { id: 2, category: 'dashboard', question: 'Periods', answer: 'Pick one.', steps: ['b'], tip: 'Compare with Khata totals.' },
    { id: 4, category: 'pos', question: 'Khata at the counter?', answer: 'Choose khata.', steps: ['c'], tip: 'Check the name.' },
  ]

  it.each([
    ['no search: the topic, in id order', 'dashboard', '', [1, 2]],
    ['spaces only count as no search', 'pos', '   ', [3, 4]],
    ['searches question, answer and tip of every topic, case ignored, in id order', 'pos', 'khata', [1, 2, 4]],
    ['the search text is trimmed', 'dashboard', '  scanner ', [3]],
    ['the steps are not searched', 'dashboard', 'step', []],
    ['no match', 'dashboard', 'zzz', []],
  ] as const)('%s', (_name, topic, search, ids) => {
    expect(shownQuestions(topic, search, fixture).map((q) => q.id)).toEqual(ids)
  })

  it('finds khata in several topics of the real questions', () => {
    const topics = new Set(shownQuestions('dashboard', 'khata').map((q) => q.category))
    expect(topics.size).toBeGreaterThan(2)
  })
})

describe('answerHtml', () => {
  it.each([
    ['bold and blank lines', 'A **big** one.\n\nNext.', 'A <strong>big</strong> one.<br><br>Next.'],
    ['markup in the text stays text', '<img src=x onerror=alert(1)> & "q"', '&lt;img src=x onerror=alert(1)&gt; &amp; &quot;q&quot;'],
    ['markup inside bold stays text', '**<b>x</b>**', '<strong>&lt;b&gt;x&lt;/b&gt;</strong>'],
    ['a lone pair of asterisks is left alone', 'a ** b', 'a ** b'],
  ])('%s', (_name, text, html) => {
    expect(answerHtml(text)).toBe(html)
  })
})
