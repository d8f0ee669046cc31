// The page's jump scroll under node, on the terminal core that the page draws with
// (@xterm/headless, the same version as the page's xterm.js): whatever it leaves out, the screen,
// the scrollback and the cursor are, row for row, those that writing every piece leaves.
//   node tests/jump_scroll_test.mjs    (with AIRE_RECTANGLE_NODE_MODULES, the folder where npm
//   has put @xterm/headless)
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const JumpScroll = require('../packaging/web/jump_scroll.js');
const headless = join(process.env.AIRE_RECTANGLE_NODE_MODULES ?? '', '@xterm/headless');
if (!existsSync(headless)) {
  console.log(`skipped: ${headless} is not there (npm could not install it)`);
  process.exit(77);
}
const { Terminal } = require(headless);

// A small terminal, as the page makes its own (a line end goes to the start of the next row,
// Backspace wraps back over the start of a row), so that a few hundred lines go past its rows.
const columns = 20;
const rows = 6;
const scrollback = 30;
// What the page keeps of them: the scrollback and the screen, and a screen more, as the line ends
// that push a row out of the scrollback begin where the cursor is, maybe at the screen's top.
const rowsKept = scrollback + 2 * rows;
const written = (terminal, text) => new Promise((resolve) => terminal.write(text, resolve));
async function newTerminal() {
  const terminal = new Terminal({
    cols: columns,
    rows,
    scrollback,
    convertEol: true,
    allowProposedApi: true,
  });
  await written(terminal, '\x1b[?45h');
  return terminal;
}

// Every row of the scrollback and the screen, with its wrap and its cells' inverse, and the cursor.
function state(terminal) {
  const buffer = terminal.buffer.active;
  const shown = [];
  for (let i = 0; i < buffer.length; i++) {
    const line = buffer.getLine(i);
    let inverse = '';
    for (let x = 0; x < columns; x++) {
      inverse += line.getCell(x).isInverse() ? 'i' : '.';
    }
    shown.push(`${line.isWrapped ? '+' : '|'}${line.translateToString(true)}|${inverse}`);
  }
  return { shown, cursor: [buffer.cursorX, buffer.cursorY], base: buffer.baseY };
}

// The same pieces every run: a small generator of its own, seeded.
let seed = 2027;
const random = (n) => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return Math.floor((seed / 2147483648) * n);
};
// Pieces as the page shows them: the program's writes and the echo of lines typed, mostly plain,
// some long enough to wrap, with erases, tabs and wide letters, and now and then a sequence (the
// end line's inverse, the clearing at a run's start).
function randomPiece() {
  const kinds = [
    () => `Entrez la base : ${'2'.repeat(random(3))}\n`,
    () => `${'7'.repeat(random(50))}\n`,
    () => 'ab\b \bc\td\n'.repeat(1 + random(3)),
    () => `語é${'x'.repeat(random(25))}`,
    () => '\n'.repeat(random(12)),
    () => 'o\nn\n3\n',
    // the echo of a paste of many lines, one piece
    () => 'x\n'.repeat(random(100)),
  ];
  const sequences = ['\r\n\x1b[7m fin \x1b[0m\r\n', '\x1b[H\x1b[2J', '\x1b[3;4Hici'];
  return random(80) === 0 ? sequences[random(sequences.length)] : kinds[random(kinds.length)]();
}

test('what the jump scroll leaves out changes no row of the screen or the scrollback', async () => {
  let skippedRounds = 0;
  for (let round = 0; round < 60; round++) {
    const pieces = Array.from({ length: 50 + random(400) }, randomPiece);
    const whole = await newTerminal();
    await written(whole, pieces.join(''));
    // The page's way: each piece waits, and what waits is written in one piece now and then.
    // Plain ASCII pieces come as bytes half the time, in a view of a buffer that is written over
    // once the piece is added, as the program's memory is; and pieces wait now and then in a
    // waiting of their own first (as the program's writes do until they are shown), given to the
    // other in one go, before any piece after them.
    const jumped = await newTerminal();
    const waiting = JumpScroll.newWaiting();
    const held = JumpScroll.newWaiting();
    const memory = new Uint8Array(1 << 20);
    let called = 0;
    let told = 0;
    let holding = false;
    for (const piece of pieces) {
      const bytes = new TextEncoder().encode(piece);
      const asBytes = JumpScroll.isPlainAscii(bytes) && random(2) === 0;
      memory.set(bytes);
      const content = asBytes ? memory.subarray(0, bytes.length) : piece;
      JumpScroll.add(holding ? held : waiting, content, () => called++, rowsKept);
      memory.fill(0x1b, 0, bytes.length);
      if (random(10) === 0 && !JumpScroll.isEmpty(held)) {
        told++;
        JumpScroll.addWaiting(waiting, held, () => called++, rowsKept);
        holding = random(2) === 0;
      }
      if (random(30) === 0) {
        const { text, drawn } = JumpScroll.taken(waiting);
        await written(jumped, text);
        drawn.forEach((each) => each());
      }
    }
    JumpScroll.addWaiting(waiting, held, undefined, rowsKept);
    assert.ok(JumpScroll.isEmpty(held));
    const { text, drawn } = JumpScroll.taken(waiting);
    await written(jumped, text);
    drawn.forEach((each) => each());
    assert.ok(JumpScroll.isEmpty(waiting));
    assert.deepEqual(state(jumped), state(whole), `round ${round}: ${JSON.stringify(pieces)}`);
    assert.equal(called, pieces.length + told, 'each piece drawn, or left out, is told so once');
    skippedRounds += waiting.skipped > 0 ? 1 : 0;
  }
  // The pieces are long enough for it to leave some out.
  assert.ok(skippedRounds > 30, `${skippedRounds} rounds of 60 left something out`);
});

test('what is left out: plain text at the front, up to a line end, with enough line ends after it', () => {
  const cases = [
    // plain text with fewer line ends than the rows kept, then a sequence: nothing is left out
    [['a\n'.repeat(30), '\x1b[7mb\x1b[0m', 'c\n'.repeat(100)], 0],
    // plain, fewer line ends in all than the rows kept
    [['a\n'.repeat(20), 'b\n'.repeat(15)], 0],
    // plain, with as many as the rows kept after it: the first piece is left out
    [['a\n'.repeat(100), 'b\n'.repeat(42)], 200],
    // one line end fewer after it: all but its last line
    [['a\n'.repeat(100), 'b\n'.repeat(41)], 198],
    // a piece alone, of more line ends than the rows kept: its first lines, whatever comes after
    [['a\n'.repeat(100)], 116],
    [['a\n'.repeat(100), '\x1b[7mb\x1b[0m', 'c\n'.repeat(100)], 116],
    // a long line cut nowhere but after its line end
    [[`${'7'.repeat(500)}\n${'a\n'.repeat(42)}`], 501],
    // a line of a million digits with no line end after it
    [['1'.repeat(1000000), '\n'], 0],
  ];
  // The same as text, and with the plain ASCII pieces as bytes.
  for (const asBytes of [false, true]) {
    for (const [pieces, skipped] of cases) {
      const waiting = JumpScroll.newWaiting();
      for (const piece of pieces) {
        const bytes = new TextEncoder().encode(piece);
        const content = asBytes && JumpScroll.isPlainAscii(bytes) ? bytes : piece;
        JumpScroll.add(waiting, content, undefined, rowsKept);
      }
      const name = `${asBytes ? 'bytes' : 'text'}: ${JSON.stringify(pieces).slice(0, 80)}`;
      assert.equal(waiting.skipped, skipped, name);
      assert.equal(JumpScroll.taken(waiting).text, pieces.join('').slice(skipped), name);
    }
  }
});

test('bytes that wait are kept whole, however many, and the buffer is used again', () => {
  // Behind a sequence nothing is left out: 300 writes of 4 096 bytes all wait, more than the
  // buffer first holds.
  const write = new TextEncoder().encode('Entrez la base : 2\n'.repeat(4096 / 20).padEnd(4096, 'x'));
  const waiting = JumpScroll.newWaiting();
  JumpScroll.add(waiting, '\x1b[7m', undefined, rowsKept);
  for (let i = 0; i < 300; i++) {
    JumpScroll.add(waiting, write, undefined, rowsKept);
  }
  const asText = new TextDecoder().decode(write);
  assert.equal(JumpScroll.taken(waiting).text, `\x1b[7m${asText.repeat(300)}`);
  // Plain, each write (of lines of its own) past what the terminal keeps: what waits stays within
  // the buffer it has, moved to its start as it fills.
  const grown = waiting.bytes.length;
  const writes = Array.from({ length: 3000 }, (_, i) => `${i}\n`.repeat(4000 / `${i}\n`.length));
  for (const each of writes) {
    JumpScroll.add(waiting, new TextEncoder().encode(each), undefined, rowsKept);
  }
  assert.equal(waiting.bytes.length, grown);
  const last = writes
    .join('')
    .split('\n')
    .slice(-rowsKept - 1)
    .join('\n');
  assert.equal(JumpScroll.taken(waiting).text, last);
  // Writes of a long line each: the last of them wait, nearly all the buffer, moved to its start
  // as it fills.
  const lines = Array.from({ length: 1000 }, (_, i) => `${i} ${'x'.repeat(1400)}\n`);
  const fresh = JumpScroll.newWaiting();
  const first = fresh.bytes.length;
  for (const line of lines) {
    JumpScroll.add(fresh, new TextEncoder().encode(line), undefined, rowsKept);
  }
  assert.equal(fresh.bytes.length, first);
  assert.equal(JumpScroll.taken(fresh).text, lines.slice(-rowsKept).join(''));
  // Bytes that are not plain ASCII are told apart.
  const plain = ['a\tb\r\n\b', ''];
  const not = ['\x1b[0m', 'é', '\x7f', '\x00', '\v'];
  assert.deepEqual(
    [...plain, ...not].map((text) => JumpScroll.isPlainAscii(new TextEncoder().encode(text))),
    [...plain.map(() => true), ...not.map(() => false)],
  );
});
