/**
 * The application's own style sheets and text font, as its entry script loads
 * them, for bench pages that show its screens. The entry page preloads the
 * Inter font in the five weights the interface uses, so by a screen's first
 * layout the font is there: a bench that lays a screen out before it arrives
 * times the engine looking up the fallback families of the font stack (in
 * WebKitGTK some 20 ms for each new size and weight), which the application
 * never does.
 */
import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@fortawesome/fontawesome-free/css/fontawesome.min.css'
import '@fortawesome/fontawesome-free/css/solid.min.css'
import '@fontsource/inter/latin-400.css'
import '@fontsource/inter/latin-500.css'
import '@fontsource/inter/latin-600.css'
import '@fontsource/inter/latin-700.css'
import '@fontsource/inter/latin-800.css'
import 'vue3-toastify/dist/index.css'
import '@/frame/styles/global.css'

const INTER_WEIGHTS = [400, 500, 600, 700, 800]

/** Resolves once the text font has arrived in every weight, as the entry page's preloads have when a screen is shown. */
export async function appFontLoaded(): Promise<void> {
  const loaded = await Promise.all(INTER_WEIGHTS.map((weight) => document.fonts.load(`${weight} 16px Inter`)))
  if (loaded.some((faces) => faces.length === 0)) throw new Error('The Inter font did not load.')
}
