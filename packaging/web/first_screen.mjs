// The program's first screen, as the page's markup holds it: the program run under node, in the
// page's place, until it first waits for typing; what it wrote on its standard output until then
// (its clearing, then its first prompt), as UTF-8 text. assemble.mjs writes it into the page, so
// that the first paint shows the first prompt before any script has run, and no byte of it is
// written by hand.
import { readFileSync } from 'node:fs';
import { runInNewContext } from 'node:vm';

export async function firstScreen(programPath) {
  const script = readFileSync(programPath, 'utf8');
  const wasm = readFileSync(programPath.replace(/\.js$/, '.wasm'));
  // The program's script is made for a web page: it is given one, with nothing but what it uses.
  const page = {
    console,
    TextDecoder,
    WebAssembly,
    setTimeout,
    clearTimeout,
    Promise,
    Uint8Array,
    performance,
  };
  page.window = page;
  page.self = page;
  page.location = { href: 'file:///aire-rectangle.html' };
  page.document = { currentScript: { src: 'file:///aire-rectangle.html' } };
  runInNewContext(`${script}\nthis.createAireRectangle = createAireRectangle;`, page);
  const decoder = new TextDecoder();
  let written = '';
  return new Promise((resolve, reject) => {
    page
      .createAireRectangle({
        instantiateWasm: (imports, receive) => {
          WebAssembly.instantiate(wasm, imports).then(({ instance }) => receive(instance), reject);
          return {};
        },
        pageWrite: (stream, bytes) => {
          if (stream === 1) {
            written += decoder.decode(bytes, { stream: true });
          }
        },
        pageHasTypedAhead: () => false,
        // Its first wait for typing: the first screen is whole.
        pageRead: () => {
          resolve(written);
          return new Promise(() => {});
        },
        onExit: (status) =>
          reject(new Error(`the program ended with status ${status} before it waited for typing`)),
        print: () => {},
        printErr: () => {},
      })
      .catch(reject);
  });
}
