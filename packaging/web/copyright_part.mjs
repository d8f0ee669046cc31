// Writes the part of a Debian copyright file in the machine-readable form that covers some of
// the package's files: its header, every paragraph whose Files name the whole package (*) or a
// path under one of the folders given, and the paragraphs of the licenses that those name. The
// page holds only Emscripten's runtime and its C and C++ libraries, not the rest of what
// Emscripten's copyright covers (its tests, its tools, its other libraries).
//   node copyright_part.mjs COPYRIGHT OUTPUT FOLDER/...
import { readFileSync, writeFileSync } from 'node:fs';

const [copyright, output, ...folders] = process.argv.slice(2);
if (folders.length === 0) {
  console.error('usage: node copyright_part.mjs COPYRIGHT OUTPUT FOLDER/...');
  process.exit(2);
}
const paragraphs = readFileSync(copyright, 'utf8').split(/\n[ \t]*\n/);

// A field's value, its continuation lines included, or null.
function field(paragraph, name) {
  const found = paragraph.match(new RegExp(`^${name}:(.*(?:\\n[ \\t].*)*)`, 'm'));
  return found ? found[1] : null;
}
const firstLine = (value) => value.split('\n')[0].trim();

const covering = paragraphs.filter((paragraph) =>
  (field(paragraph, 'Files') ?? '')
    .trim()
    .split(/\s+/)
    .some((pattern) => pattern === '*' || folders.some((folder) => pattern.startsWith(folder))),
);
// "Expat or NCSA", "BSD-3-clause and ISC", "GPL-2+ with Autoconf exception": each name alone.
const named = new Set(
  covering.flatMap((paragraph) =>
    firstLine(field(paragraph, 'License') ?? '')
      .replace(/ with .*$/, '')
      .split(/ or | and |, /)
      .map((name) => name.trim()),
  ),
);
const licenses = paragraphs.filter(
  (paragraph) =>
    field(paragraph, 'Files') === null &&
    field(paragraph, 'License') !== null &&
    named.has(firstLine(field(paragraph, 'License'))),
);
if (covering.length === 0) {
  throw new Error(`${copyright} has no paragraph for ${folders.join(' ')}`);
}
writeFileSync(output, `${[paragraphs[0], ...covering, ...licenses].join('\n\n').trim()}\n`);
