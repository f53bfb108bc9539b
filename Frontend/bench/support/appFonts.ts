import '@fontsource/inter/latin-400.css'
import '@fontsource/inter/latin-500.css'
import '@fontsource/inter/latin-600.css'
import '@fontsource/inter/latin-700.css'
import '@fontsource/inter/latin-800.css'

/**
 * The fonts a screen is laid out in when the application opens it: the text
 * font (Inter, in the weights the interface uses), which the entry page
 * preloads, and the icon font, which the frame around every screen has
 * already used. A bench page without them lays its screen out in other
 * fonts, after the engine has looked up every family of the font stack
 * (in WebKitGTK about a second of the inventory's first render), which the
 * application never does.
 */
export async function appFontsLoaded(): Promise<void> {
  await Promise.all([
    ...[400, 500, 600, 700, 800].map((weight) => document.fonts.load(`${weight} 16px Inter`)),
    document.fonts.load('16px bootstrap-icons'),
  ])
}
