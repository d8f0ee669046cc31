// Writes the web edition's page: one HTML file with everything inlined (the styles, xterm.js, the
// program with its WebAssembly, the line discipline, the console), a Content-Security-Policy
// that allows no connection and no script but its own, and nothing that varies from one build to
// the next.
//   node assemble.mjs OUTPUT VERSION PROGRAM_JS NODE_MODULES THIRD_PARTY_TEXT
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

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

// The npm packages whose scripts the page inlines, each with its script.
const npmScripts = { '@xterm/xterm': 'lib/xterm.js', '@xterm/addon-fit': 'lib/addon-fit.js' };
const script = [
  ...Object.entries(npmScripts).map(([module, file]) => inlined(module, read(join(modules, module, file)))),
  // The program's script sees no fetch: it would ask for its own inlined WebAssembly with a
  // request (which the policy refuses, a request all the same), and reads it from its text then.
  '(function (fetch) {',
  inlined('the program', read(program)),
  'globalThis.createAireRectangle = createAireRectangle;',
  '})(undefined);',
  inlined('line_discipline.js', read(join(here, 'line_discipline.js'))),
  inlined('console.js', read(join(here, 'console.js'))),
].join('\n');
const styles = [read(join(modules, '@xterm/xterm/css/xterm.css')), read(join(here, 'page.css'))].join('\n');
// The script exactly as it stands between its tags, the line ends around it included.
const hash = createHash('sha256').update(`\n${script}\n`).digest('base64');
const policy = [
  "default-src 'none'",
  `script-src 'sha256-${hash}' 'wasm-unsafe-eval'`,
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
  .replace('@SCRIPT@', () => script);
writeFileSync(output, page);
