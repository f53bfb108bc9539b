import { expect, it } from 'vitest'
import { evaluateInWebKit } from '../bench/support/webkit'
import { startAppServer } from './support/browser'

/**
 * The benches time the counter in WebKitGTK through this server, so it must
 * serve the interface's files as the shell does: in the shell every asset
 * but the page itself stays in the engine's memory once loaded. A server
 * that made WebKit load a picture again whenever a product card showed it
 * would time loads the shell never makes.
 */
it('serves a picture that WebKitGTK shows again from memory, as the shell does', async () => {
  const server = await startAppServer({ isolated: true })
  try {
    const outcome = await evaluateInWebKit<boolean[]>(
      `${server.url}/index.html`,
      `const picture = new Image();
       document.body.append(picture);
       const shown = [];
       for (const name of ['prod_03', 'prod_04', 'prod_03', 'prod_04']) {
         picture.src = '/demo/products/' + name + '.webp';
         shown.push(picture.complete);
         await picture.decode();
       }
       return shown;`,
    )
    if (!outcome.ok) throw new Error(outcome.reason)
    // Complete at once means there was nothing to load.
    expect(outcome.value).toEqual([false, false, true, true])
  } finally {
    await server.close()
  }
}, 120_000)
