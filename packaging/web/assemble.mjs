// Writes the web edition's page: one HTML file with everything inlined (the styles, the program
// with its WebAssembly and the script that starts it, then xterm.js, the line discipline and the
// console), a Content-Security-Policy that allows no connection and no script but its own, and
// nothing that varies from one build to the next.
//   node assemble.mjs OUTPUT VERSION PROGRAM_JS NODE_MODULES THIRD_PARTY_TEXT
import { createHash } from 'node:crypto';
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';
import { firstScreen } from './first_screen.mjs';

const [output, version, program, modules, thirdParty] = process.argv.slice(2);
if (!thirdParty) {
  console.error('usage: node assemble.mjs OUTPUT VERSION PROGRAM_JS NODE_MODULES THIRD_PARTY_TEXT');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const read = (path) => readFileSync(path, 'utf8');

// An inline script ends at the first "</script": none may stand in what is inlined.
function inlined(name, text) {
  if (/<\/script/i.test(text)) {
    throw new Error(`${name} holds "</script", which would end the page's script`);
  }
  return text;
}

// Its scripts as ASCII: a character beyond it stands as its escape (the same in a string, a
// regular expression or a comment), so that the engines read them as one byte a character.
const ascii = (text) =>
  text.replace(/[^\0-\x7f]/g, (character) => `\\u${character.charCodeAt(0).toString(16).padStart(4, '0')}`);

// The program first, with a little of the page's own, which shows its first writes: the first
// prompt is on the screen before the rest of the page's code is even read. Its WebAssembly is
// a block of data beside it.
// The program's script sees no fetch: it would ask for its own WebAssembly with a request
// (which the policy refuses, a request all the same); the page gives it its WebAssembly.
const earlyScript = ascii(
  [
    inlined('key_maps.js', read(join(here, 'key_maps.js'))),
    inlined('page_texts.js', read(join(here, 'page_texts.js'))),
    inlined('inflate.js', read(join(here, 'inflate.js'))),
    inlined('page_start.js', read(join(here, 'page_start.js'))),
  ].join('\n'),
);
const script = ascii(
  [
    '(function (fetch) {',
    inlined('the program', read(program)),
    'globalThis.createAireRectangle = createAireRectangle;',
    '})(undefined);',
    'pageStart.startFirstRun();',
  ].join('\n'),
);
// Each block of data compressed (zlib's format at its highest level, the same bytes from the same
// input), in base64: a third as much for the page's parser to read before its first paint.
const block = (bytes) => deflateSync(bytes, { level: 9 }).toString('base64');
const programCode = block(readFileSync(program.replace(/\.js$/, '.wasm')));
// The program's first screen in the markup, as the page shows writes before the terminal is
// there (its sequences left out), so that the first paint holds the first prompt.
const PageTexts = createRequire(import.meta.url)('./page_texts.js');
const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const firstScreenText = escaped(PageTexts.withoutSequences(await firstScreen(program)));
// The terminal (the npm packages whose scripts the page inlines), the line discipline and the
// console, kept as text until the first prompt is drawn.
// The page's modules of the terminal's script: its logic, with no DOM, each tested under node
// (key_maps.js and page_texts.js, modules too, come with the page's start, which needs them first).
const pageModules = ['line_discipline.js', 'text_area_edits.js', 'read_queue.js', 'jump_scroll.js'];
const npmScripts = { '@xterm/xterm': 'lib/xterm.js', '@xterm/addon-fit': 'lib/addon-fit.js' };
const terminalScript = ascii(
  [
    ...Object.entries(npmScripts).map(([module, file]) => inlined(module, read(join(modules, module, file)))),
    ...pageModules.map((module) => inlined(module, read(join(here, module)))),
    inlined('console.js', read(join(here, 'console.js'))),
  ].join('\n'),
);
const styles = [read(join(modules, '@xterm/xterm/css/xterm.css')), read(join(here, 'page.css'))].join('\n');
// Each script exactly as it stands between its tags, the line ends around it included (the
// program's and the terminal's too: their blocks, made whole, are what the page runs).
const hash = (text) => `'sha256-${createHash('sha256').update(`\n${text}\n`).digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(earlyScript)} ${hash(script)} ${hash(terminalScript)} 'wasm-unsafe-eval'`,
  // xterm.js sets its own styles as it lays out the terminal.
  "style-src 'unsafe-inline'",
  "connect-src 'none'",
  // Its one image is its empty icon, inline: without it a browser would ask the server for one.
  'img-src data:',
  "font-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
// The others' code named in a comment, which "--" would end, with the notices of the npm
// packages inlined, as their own license files give them, after the rest.
const npmNotices = Object.keys(npmScripts).map((module) => {
  const { version } = JSON.parse(read(join(modules, module, 'package.json')));
  const notice = read(join(modules, module, 'LICENSE')).trim();
  return `\n==== La notice de ${module} ${version}, telle que son paquet npm la donne (LICENSE)\n\n${notice}\n`;
});
const thirdPartyText = (read(thirdParty) + npmNotices.join('')).trimEnd();
if (thirdPartyText.includes('--')) {
  throw new Error('the THIRD-PARTY text holds "--", which would end its comment');
}
const page = read(join(here, 'page.html.in'))
  .replace('@THIRD_PARTY@', () => thirdPartyText)
  .replaceAll('@VERSION@', version)
  .replace('@CONTENT_SECURITY_POLICY@', policy)
  .replace('@STYLES@', () => styles)
  .replace('@FIRST_SCREEN@', () => firstScreenText)
  .replace('@PROGRAM_CODE@', () => programCode)
  .replace('@EARLY_SCRIPT@', () => earlyScript)
  .replace('@SCRIPT@', () => block(`\n${script}\n`))
  .replace('@TERMINAL_SCRIPT@', () => block(`\n${terminalScript}\n`));
writeFileSync(output, page);
