// The program's first screen, as the page's markup holds it: the program run under node, in the
// page's place, until it first waits for typing; what it wrote on its standard output until then
// (its clearing, then its first prompt), as UTF-8 text. assemble.mjs writes it into the page, so
// that the first paint shows the first prompt before any script has run, and no byte of it is
// written by hand. The program under node (loadedProgram) serves its tests too.
import { readFileSync } from 'node:fs';
import { runInNewContext } from 'node:vm';

// The program's script and its WebAssembly, compiled: `start(side)` makes a run of it, given the
// page's side (pageWrite, pageHasTypedAhead, pageRead, onExit). The program's script is made for
// a web page: it is given one, with nothing but what it uses.
export async function loadedProgram(programPath) {
  const script = readFileSync(programPath, 'utf8');
  const wasm = await WebAssembly.compile(readFileSync(programPath.replace(/\.js$/, '.wasm')));
  return {
    start: (side) =>
      new Promise((resolve, reject) => {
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
        page
          .createAireRectangle({
            instantiateWasm: (imports, receive) => {
              WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance), reject);
              return {};
            },
            print: () => {},
            printErr: () => {},
            ...side,
          })
          .then(resolve, reject);
      }),
  };
}

// A run of the program, what it writes on its standard output kept: `typing` answers for the
// page's side (hasTypedAhead(), and read(room), a promise of the bytes typed). Gives what it has
// written so far, and its exit status once it ends.
export function startedRun(program, typing) {
  const decoder = new TextDecoder();
  let written = '';
  let ended;
  const status = new Promise((resolve, reject) => {
    ended = resolve;
    program
      .start({
        pageWrite: (stream, bytes) => {
          if (stream === 1) {
            written += decoder.decode(bytes, { stream: true });
          }
        },
        pageHasTypedAhead: typing.hasTypedAhead,
        pageRead: typing.read,
        onExit: (exitStatus) => ended(exitStatus),
      })
      .catch(reject);
  });
  return { written: () => written, status };
}

export async function firstScreen(programPath) {
  const program = await loadedProgram(programPath);
  return new Promise((resolve, reject) => {
    const run = startedRun(program, {
      hasTypedAhead: () => false,
      // Its first wait for typing: the first screen is whole.
      read: () => {
        resolve(run.written());
        return new Promise(() => {});
      },
    });
    run.status.then(
      (status) => reject(new Error(`the program ended with status ${status} before it waited for typing`)),
      reject,
    );
  });
}
