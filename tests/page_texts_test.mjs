// The page's texts under node: the lines that a screen reader is given of what the program
// writes, the last of them kept a write at a time, and the end line, broken between words at
// any width.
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

test("a screen reader's last lines of a long text are found from its end", () => {
  const cases = [
    ['a\nb\nc\n', 2, 'b\nc\n'],
    ['a\nb\nc', 2, 'b\nc'],
    ['a\nb', 5, 'a\nb'],
    ['a\r\nb\n', 1, 'b\n'],
    ['', 3, ''],
    ['2\n'.repeat(1000000), 3, '2\n2\n2\n'],
  ];
  assert.deepEqual(
    cases.map(([text, count]) => [text.slice(0, 20), count, PageTexts.lastLinesOf(text, count)]),
    cases.map(([text, count, last]) => [text.slice(0, 20), count, last]),
  );
  // The program's bytes, the same way.
  const bytes = (text) => new TextEncoder().encode(text);
  const asText = (units) => new TextDecoder().decode(units);
  assert.deepEqual(
    cases.map(([text, count]) => asText(PageTexts.lastLinesOf(bytes(text), count))),
    cases.map(([, , last]) => last),
  );
  // What they say is the end of what the whole says.
  const text = "L'aire du rectangle est de: 6\n\nVoulez-vous refaire un calcul?(O/N)o\n".repeat(50);
  const whole = PageTexts.spokenLines(text);
  const last = PageTexts.spokenLines(PageTexts.lastLinesOf(text, 10));
  assert.deepEqual(last, whole.slice(-last.length));
  assert.ok(last.length >= 5, JSON.stringify(last));
});

test("the program's ASCII output, a write at a time, keeps its last lines as far as they are read", () => {
  const bytes = (text) => new TextEncoder().encode(text);
  const kept = (tail) => new TextDecoder().decode(PageTexts.asciiTailBytes(tail));
  // From the whole output at once: each line's first 800 characters, the last lines of them.
  const expected = (writes, count) => {
    const lines = writes
      .join('')
      .split(/(?<=[\r\n])/)
      .map((line) => {
        const end = /[\r\n]$/.test(line) ? line.slice(-1) : '';
        return line.slice(0, line.length - end.length).slice(0, 800) + end;
      });
    return PageTexts.lastLinesOf(lines.join(''), count);
  };
  const answers = "L'aire du rectangle est de: 6\n\nVoulez-vous refaire un calcul?(O/N)";
  const cases = [
    [['a\nb\nc\n'], 2],
    [['a\nb', '\nc', '\n'], 2],
    [['Entrez la base du rectangle : '], 3],
    [['ab', 'cd', 'ef\ngh'], 1],
    [['\r\n\r\n', 'a'], 2],
    [['', 'a\n', ''], 2],
    // A long line, and one across writes, kept as far as they are read.
    [[`${'x'.repeat(5000)}\n`, 'y\n'], 3],
    [['1'.repeat(3000), '1'.repeat(3000), '\nfin\n'], 2],
    [['2'.repeat(900), '\n', '3'.repeat(900)], 5],
    [['x'.repeat(900), 'a\nb\ncd'], 1],
    // Its buffer at its fullest: long lines kept, then as many more in one write.
    [[`${'a'.repeat(900)}\n`.repeat(3), `${'b'.repeat(900)}\n`.repeat(2) + 'c'.repeat(900)], 3],
    // A paste's answers, in writes of 4 096 bytes.
    [answers.repeat(2000).match(/[^]{1,4096}/g), 40],
  ];
  for (const [writes, count] of cases) {
    const tail = PageTexts.newAsciiTail(count);
    const room = tail.bytes.length;
    for (const write of writes) {
      PageTexts.addToAsciiTail(tail, bytes(write));
    }
    const label = JSON.stringify(writes).slice(0, 60);
    assert.equal(kept(tail), expected(writes, count), label);
    assert.equal(tail.bytes.length, room, label);
  }
  // What a screen reader is told of it is the end of what the whole says.
  const writes = answers.repeat(2000).match(/[^]{1,4096}/g);
  const tail = PageTexts.newAsciiTail(40);
  for (const write of writes) {
    PageTexts.addToAsciiTail(tail, bytes(write));
  }
  const whole = PageTexts.spokenLines(writes.join(''));
  const last = PageTexts.spokenLines(kept(tail));
  assert.deepEqual(last, whole.slice(-last.length));
  assert.ok(last.length >= 20, JSON.stringify(last));
  // Cleared, it keeps only what comes after.
  PageTexts.clearAsciiTail(tail);
  PageTexts.addToAsciiTail(tail, bytes('fin'));
  assert.equal(kept(tail), 'fin');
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
