import '@fontsource/inter/latin-400.css'
import '@fontsource/inter/latin-500.css'
import '@fontsource/inter/latin-600.css'
import '@fontsource/inter/latin-700.css'
import '@fontsource/inter/latin-800.css'

/**
 * The text font of the interface (Inter, in the weights it uses), as the
 * application's entry page has it: imported with the screens and preloaded,
 * so that it is there before any screen is laid out. A bench page without it
 * lays its screen out in another font, after the engine has looked up every
 * family of the font stack, which the application never does.
 */
export async function appFontsLoaded(): Promise<void> {
  await Promise.all([400, 500, 600, 700, 800].map((weight) => document.fonts.load(`${weight} 16px Inter`)))
}
