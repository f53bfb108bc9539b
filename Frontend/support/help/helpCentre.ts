import { HELP_QUESTIONS } from './helpQuestions'
import type { help_question, help_topic_id } from './helpTopics'

/** The search text that counts: trimmed, so a field of spaces is no search. */
export function activeSearch(text: string): string {
  return text.trim()
}

/**
 * The questions the help centre lists: while a search is set, every question of
 * every topic whose question, answer or tip holds the text (case ignored; the
 * steps are not searched), else the chosen topic's; always in id order.
 */
export function shownQuestions(
  topic: help_topic_id,
  search: string,
  questions: readonly help_question[] = HELP_QUESTIONS,
): help_question[] {
  const needle = activeSearch(search).toLowerCase()
  const picked = needle
    ? questions.filter((q) => [q.question, q.answer, q.tip].some((text) => text.toLowerCase().includes(needle)))
    : questions.filter((q) => q.category === topic)
  return [...picked].sort((a, b) => a.id - b.id)
}

const ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }

/**
 * An answer as page markup: the text is escaped first, so nothing in it acts as
 * markup; only then do "**bold**" and line breaks become tags.
 */
export function answerHtml(answer: string): string {
  return answer
    .replace(/[&<>"']/g, (c) => ESCAPES[c])
    .replace(/\*\*(.+?)\*\*/g, '<strong>$1</strong>')
    .replace(/\n\n/g, '<br><br>')
}
