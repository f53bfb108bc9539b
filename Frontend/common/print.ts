import './print.css'

/**
 * Printing one document of a page (a slip, a statement, a challan, a label
 * sheet) so that it prints alone: a copy of the element is placed in a
 * print root at the top of the body, and while printing every other child of
 * the body is hidden (see the rules in `print.css`). The copy keeps the
 * element's attributes, so its scoped styles still apply.
 */

export interface PrintOptions {
  /** extra class on the print root, for a document's own placement rules */
  className?: string
  /** an @page rule for this document, e.g. "@page { size: 80mm auto; margin: 4mm }" */
  pageRule?: string
}

const ROOT_ID = 'qivo-print-root'
const MODE_CLASS = 'qivo-print-mode'

function cleanup(root: HTMLElement, style: HTMLStyleElement | null): void {
  root.remove()
  style?.remove()
  document.documentElement.classList.remove(MODE_CLASS)
}

/** Prints a copy of the element alone; the copy is removed when printing ends. */
export function printElement(element: HTMLElement, options: PrintOptions = {}): void {
  document.getElementById(ROOT_ID)?.remove()
  const root = document.createElement('div')
  root.id = ROOT_ID
  if (options.className) root.className = options.className
  root.appendChild(element.cloneNode(true))
  document.body.prepend(root)
  let style: HTMLStyleElement | null = null
  if (options.pageRule) {
    style = document.createElement('style')
    style.textContent = `@media print { ${options.pageRule} }`
    document.head.appendChild(style)
  }
  document.documentElement.classList.add(MODE_CLASS)
  let done = false
  const finish = () => {
    if (done) return
    done = true
    window.removeEventListener('afterprint', finish)
    cleanup(root, style)
  }
  window.addEventListener('afterprint', finish)
  try {
    window.print()
  } finally {
    // Engines whose print() returns before the dialog closes send afterprint later;
    // those that block have printed already. Either way the copy goes within a minute.
    setTimeout(finish, 60_000)
  }
}
