import { ownEntries, ownField } from '@/common/ownFields'
import { valuesOf } from '@/common/variationMatch'
import type { attribute, product, variation } from '@/retail/types'
import { hasVariations, variationsOf } from './productFlags'

/**
 * Attribute choice on a product card (size, colour, pack…): the values
 * chosen, the values each drop-down offers given the other choices, and the
 * variation the choice names. A choice is a map of attribute name to value.
 */

export type attribute_choice = Record<string, string>

type choosable = Pick<product, 'variations' | 'attributes'>

const text = (value: unknown) => String(value ?? '')

/** The value chosen for an attribute, or "" when none is: names are data, never the fields every object inherits. */
export function chosenValue(chosen: attribute_choice, name: string): string {
  return text(ownField(chosen, name))
}

/** A variation's value for an attribute as text ("" when it has none). */
const valueOf = (v: variation, name: string) => text(ownField(v.attributes, name))

function attributesOf(p: choosable): attribute[] | null {
  return Array.isArray(p.attributes) ? p.attributes : null
}

/** The choice a card starts with: its first variation's values, else each attribute's first value; null when neither. */
export function initialChoice(p: choosable): attribute_choice | null {
  const variations = variationsOf(p)
  if (variations.length > 0) return valuesOf(variations[0].attributes)
  const attributes = attributesOf(p)
  if (!attributes || attributes.length === 0) return null
  return Object.fromEntries(attributes.map((a) => [a.name, Array.isArray(a.values) ? text(a.values[0]) : '']))
}

function matchesChoice(v: variation, chosen: attribute_choice): boolean {
  return ownEntries(chosen).every(([key, value]) => valueOf(v, key) === text(value))
}

/** The drop-downs of a card: each attribute's values among the variations that fit the other choices. */
export function getAttributeOptions(p: choosable, chosen: attribute_choice = {}): attribute[] {
  const attributes = attributesOf(p)
  if (!hasVariations(p) || !attributes) return []
  const variations = variationsOf(p)
  return attributes.map((a) => {
    const compatible = variations.filter((v) =>
      attributes.every((b) => b.name === a.name || !chosenValue(chosen, b.name) || valueOf(v, b.name) === chosenValue(chosen, b.name)),
    )
    const own = Array.isArray(a.values) ? a.values : []
    let values: string[] = own
    if (compatible.length > 0) {
      const seen = new Set<string>()
      for (const v of compatible) {
        const value = valueOf(v, a.name)
        if (value !== '' && !seen.has(value)) seen.add(value)
      }
      values = seen.size > 0 ? [...seen] : own
    }
    return { name: a.name, values }
  })
}

/**
 * The choice after picking `value` for `name`. When no variation has every
 * chosen value together, the choice snaps to the first variation that has
 * the picked value (when one does).
 */
export function selectAttributeValue(p: choosable, chosen: attribute_choice, name: string, value: string): attribute_choice {
  const next = { ...chosen, [name]: value }
  const variations = variationsOf(p)
  if (variations.length === 0 || variations.some((v) => matchesChoice(v, next))) return next
  const snap = variations.find((v) => valueOf(v, name) === text(value))
  return snap ? valuesOf(snap.attributes) : next
}

/** The variation whose own attributes all equal the chosen values. */
export function findSelectedVariation(p: Pick<product, 'variations'>, chosen: attribute_choice = {}): variation | undefined {
  return variationsOf(p).find((v) => ownEntries(v.attributes).every(([key, value]) => text(value) === chosenValue(chosen, key)))
}
