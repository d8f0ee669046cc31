// The page's texts under node: the lines that a screen reader is given of what the program
// writes, and the end line, broken between words at any width.
//   node tests/page_texts_test.mjs
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const PageTexts = require('../packaging/web/page_texts.js');

test('a screen reader is given each line written, without its sequences or empty lines', () => {
  const cases = [
    ['\x1b[H\x1b[2J\x1b[3JEntrez la base du rectangle : ', ['Entrez la base du rectangle :']],
    [
      "L'aire du rectangle est de: 10\n\nVoulez-vous refaire un calcul?(O/N)",
      ["L'aire du rectangle est de: 10", 'Voulez-vous refaire un calcul?(O/N)'],
    ],
    ['2.5\n', ['2.5']],
    ['a\r\nb\rc', ['a', 'b', 'c']],
    ['\n  \n', []],
    ['\x1b[7m fin \x1b[0m', ['fin']],
    [`${'1'.repeat(100000)}\n`, [`${'1'.repeat(200)}…`]],
  ];
  assert.deepEqual(
    cases.map(([text]) => [text, PageTexts.spokenLines(text)]),
    cases,
  );
});

test('the end line is broken between its words, each row within the width, at any width', () => {
  const words = PageTexts.endText(130).split(' ');
  for (let columns = 12; columns <= 100; columns++) {
    const line = PageTexts.endLine(130, columns);
    assert.ok(line.startsWith('\r\n\x1b[7m') && line.endsWith('\x1b[0m\r\n'), JSON.stringify(line));
    const rows = line.slice('\r\n\x1b[7m'.length, -'\x1b[0m\r\n'.length).split('\r\n');
    assert.ok(
      rows.every((row) => row.length <= columns),
      `${columns}: ${JSON.stringify(rows)}`,
    );
    assert.deepEqual(rows.join(' ').trim().split(/ +/), words, `${columns}: ${JSON.stringify(rows)}`);
  }
  // Wide enough, one row.
  assert.equal(PageTexts.endLine(1, 80).split('\r\n').length, 3);
});
