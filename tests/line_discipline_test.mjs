// The web page's line discipline under node, on the terminal core that the page draws with
// (@xterm/headless, the same version as the page's xterm.js): the program at its end of a pipe,
// the discipline between the keys and the program, its echo and the program's writes on the
// terminal. Each case of the typed table (tests/support/typed_screens.json, recorded from a real
// terminal by tests/write-typed-screens) must leave the screen that the terminal showed for the
// same keys at the same width, through its resizes too; and for every code point, the
// discipline's column after its echo must be the terminal's.
//   node tests/line_discipline_test.mjs    (with AIRE_RECTANGLE, the program, and
//   AIRE_RECTANGLE_NODE_MODULES, the folder where npm has put @xterm/headless)
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const LineDiscipline = require('../packaging/web/line_discipline.js');
const headless = join(process.env.AIRE_RECTANGLE_NODE_MODULES, '@xterm/headless');
if (!existsSync(headless)) {
  console.log(`skipped: ${headless} is not there (npm could not install it)`);
  process.exit(77);
}
const { Terminal } = require(headless);
const program = process.env.AIRE_RECTANGLE;
const table = JSON.parse(readFileSync(new URL('support/typed_screens.json', import.meta.url), 'utf8'));
const rows = 24;

// The terminal as the page makes it: a line end moves to the start of the next row, the line
// with the cursor rewraps at a new width, Backspace wraps back over the start of a row.
async function pageTerminal(columns) {
  const terminal = new Terminal({
    cols: columns,
    rows,
    convertEol: true,
    reflowCursorLine: true,
    scrollback: 1000,
    allowProposedApi: true,
  });
  await drawn(terminal, '\x1b[?45h');
  return terminal;
}
const drawn = (terminal, text) => new Promise((resolve) => terminal.write(text, resolve));
const widthOf = (terminal) => (code) => terminal._core.unicodeService.wcwidth(code);

// The rows of the screen and of the scrollback above it, as a terminal's capture gives them.
function screen(terminal) {
  const buffer = terminal.buffer.active;
  const shown = [];
  for (let i = 0; i < buffer.length; i++) {
    shown.push(buffer.getLine(i).translateToString(true).trimEnd());
  }
  while (shown.length > 0 && shown[shown.length - 1] === '') {
    shown.pop();
  }
  return shown;
}

// What each key of the table types. The arrows and the editing keys type nothing in the page
// (its key filter keeps them from the terminal).
function keyData(key) {
  const control = /^Ctrl-(.)$/.exec(key);
  if (control) {
    return String.fromCharCode(control[1] === '\\' ? 0x1c : control[1].toUpperCase().charCodeAt(0) - 0x40);
  }
  const keys = {
    Backspace: '\x7f',
    Enter: '\r',
    Tab: '\t',
    'Shift-Tab': '',
    ArrowLeft: '',
    ArrowRight: '',
    Delete: '',
    Insert: '',
    Home: '',
    End: '',
  };
  assert.ok(key in keys, `a key the table names and this test does not know: ${key}`);
  return keys[key];
}

// The program, its output shown on the terminal as the page shows its writes. It writes in
// Windows-1252 into a pipe, where its one letter beyond ASCII is é: read as Latin-1, the same.
// The bytes sent to it and received from it are counted, to know when it has answered all.
function runProgram(terminal, discipline) {
  const child = spawn(program, [], { stdio: ['pipe', 'pipe', 'pipe'] });
  const run = { child, exited: null, sent: 0, received: 0, start: null, pending: Promise.resolve() };
  const show = (bytes) => {
    const text = bytes.toString('latin1');
    LineDiscipline.written(discipline, text);
    run.received += bytes.length;
    run.pending = drawn(terminal, text);
  };
  child.stdout.on('data', show);
  child.stderr.on('data', show);
  child.on('exit', (status, signal) => {
    run.exited = status ?? signal;
  });
  child.stdin.on('error', () => {}); // a program that has ended reads no more
  return run;
}

// The read system call's number, by which the kernel says that a process waits in a read.
const readCall = { x64: 0, ia32: 3, arm: 3, arm64: 63, riscv64: 63 }[process.arch];

// What the kernel says of the program (Linux's /proc): the bytes it has read and written so far,
// and whether it waits in a read of its standard input; null where there is no such file. The
// counts are read again after the system call: where a read or a write ended in between, the
// view is not one moment's, and is taken again.
function kernelView(pid) {
  try {
    for (;;) {
      const io = readFileSync(`/proc/${pid}/io`, 'utf8');
      const call = readFileSync(`/proc/${pid}/syscall`, 'utf8').split(' ');
      if (readFileSync(`/proc/${pid}/io`, 'utf8') === io) {
        return {
          read: Number(/^rchar: (\d+)$/m.exec(io)[1]),
          written: Number(/^wchar: (\d+)$/m.exec(io)[1]),
          waitsForInput: call[0] === String(readCall) && call[1] === '0x0',
        };
      }
    }
  } catch {
    return null;
  }
}

// The program has answered all that was sent to it: it has ended, or it waits in a read of its
// standard input having read every byte sent, and every byte it wrote has been received. Its
// counts start when it first waits, its first prompt received (written at once, in one piece):
// what it has read and written before is its own start, and after that it reads nothing but its
// input and writes nothing but its output. The time is a bound for a busy machine, never waited
// out by a program that answers.
async function settled(run) {
  const bound = Date.now() + 60000;
  for (;;) {
    const now = kernelView(run.child.pid);
    if (run.exited !== null) {
      break;
    }
    assert.ok(now !== null, 'the kernel does not say what the program reads and writes (no /proc)');
    if (now.waitsForInput && run.received > 0) {
      run.start ??= { read: now.read, written: now.written - run.received };
      if (now.read - run.start.read === run.sent && now.written - run.start.written === run.received) {
        break;
      }
    }
    assert.ok(Date.now() < bound, 'the program did not answer within 60 s');
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
  await run.pending;
}

// Types a case's keys, each line when the program waits for it, as the page does.
async function typeCase(each) {
  const terminal = await pageTerminal(each.columns);
  const discipline = LineDiscipline.newLineDiscipline(widthOf(terminal), each.columns);
  const run = runProgram(terminal, discipline);
  const type = async (data) => {
    const result = LineDiscipline.typed(discipline, data);
    await drawn(terminal, result.echo);
    for (const text of result.sent) {
      if (text === null) {
        run.child.stdin.end();
      } else {
        run.child.stdin.write(text);
        run.sent += Buffer.byteLength(text);
      }
    }
    if (result.status !== null) {
      run.child.kill('SIGINT');
    }
  };
  try {
    await settled(run);
    for (const line of each.lines) {
      for (const token of line) {
        if (typeof token === 'string') {
          for (const character of token) {
            await type(character);
          }
        } else if (token.key !== undefined) {
          await type(keyData(token.key));
        } else if (token.paste !== undefined) {
          // A paste's line ends come as Enter, as the terminal sends them.
          await type(token.paste.replace(/\r?\n/g, '\r'));
        } else {
          terminal.resize(token.resize, rows);
          const redrawn = LineDiscipline.redrawnAfterResize(discipline, terminal.buffer.active, token.resize);
          if (redrawn !== null) {
            await drawn(terminal, redrawn);
          }
        }
      }
      await settled(run);
    }
    return screen(terminal);
  } finally {
    run.child.kill();
  }
}

for (const each of table) {
  test(`${each.name} (${each.columns} columns): the screen ${each.source === 'terminal' ? 'a terminal showed' : 'written'}`, async () => {
    assert.deepEqual(await typeCase(each), each.screen);
  });
}

// Typing in pieces, as a paste comes, is typing its keys one by one: the same bytes sent to the
// program, the same screen and the same line left. Pieces cut at random from a random text of
// lines (digits, letters beyond ASCII, wide letters, marks, tabs, erases, Ctrl-U, Ctrl-W, Ctrl-V,
// Ctrl-R, Ctrl-D, Enter as a carriage return and as a line feed), after a prompt.
test('typed in pieces or key by key, the same bytes sent and the same screen', async () => {
  const keys = [
    '2',
    '3',
    '.',
    'o',
    'n',
    ' ',
    'é',
    '語',
    '\u0301',
    '\t',
    '\x7f',
    '\x15',
    '\x17',
    '\x16',
    '\x12',
    '\x04',
    '\r',
    '\n',
  ];
  // The same text every run: a small generator of its own, seeded.
  let seed = 12345;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return Math.floor((seed / 2147483648) * n);
  };
  const columns = 20;
  for (let round = 0; round < 40; round++) {
    // Mostly plain lines, as a paste's, with a key of the others now and then.
    let text = '';
    for (let i = 0; i < 400; i++) {
      text += random(4) === 0 ? keys[random(keys.length)] : keys[random(2)] + (random(3) === 0 ? '\r' : '');
    }
    const ways = { whole: [], keyByKey: [] };
    for (let at = 0; at < text.length; ) {
      const end = Math.min(text.length, at + 1 + random(60));
      ways.whole.push(text.slice(at, end));
      at = end;
    }
    ways.keyByKey = Array.from(text);
    const got = {};
    for (const [way, pieces] of Object.entries(ways)) {
      const terminal = await pageTerminal(columns);
      const discipline = LineDiscipline.newLineDiscipline(widthOf(terminal), columns);
      LineDiscipline.written(discipline, 'base : ');
      let echo = 'base : ';
      const sent = [];
      for (const piece of pieces) {
        const result = LineDiscipline.typed(discipline, piece);
        echo += result.echo;
        sent.push(...result.sent.map((line) => (line === null ? '<end>' : line)));
      }
      await drawn(terminal, echo);
      got[way] = {
        sent: sent.join(''),
        screen: screen(terminal),
        line: discipline.line,
        column: discipline.column,
      };
    }
    assert.deepEqual(got.whole, got.keyByKey, JSON.stringify(text));
  }
});

// Every code point, typed as it is (after Ctrl-V) after a letter: where the discipline says the
// cursor stands after its echo must be where the terminal has put it, and the terminal must show
// a letter after the echo where the discipline says. A mark joins the letter; a control is shown
// in caret notation; a lone half of a surrogate pair as the replacement mark.
const markerAfter = (code) => (code === 0x7c ? '#' : '|');
test('the column of every character from U+0000 to U+10FFFF, as the terminal counts it', async () => {
  const columns = 8;
  const batch = 4096;
  const terminal = new Terminal({ cols: columns, rows: batch, scrollback: 0, allowProposedApi: true });
  const discipline = LineDiscipline.newLineDiscipline(widthOf(terminal), columns);
  const differences = [];
  for (let first = 0; first <= 0x10ffff; first += batch) {
    const last = Math.min(first + batch, 0x110000);
    const expected = [];
    let text = '';
    for (let code = first; code < last; code++) {
      LineDiscipline.restarted(discipline);
      LineDiscipline.written(discipline, 'a');
      const echo = LineDiscipline.typed(discipline, `\x16${String.fromCodePoint(code)}`).echo;
      expected.push(discipline.column);
      text += `\x1b[${code - first + 1};1Ha${echo}${markerAfter(code)}`;
    }
    await drawn(terminal, `\x1b[H\x1b[2J${text}`);
    const buffer = terminal.buffer.active;
    for (let code = first; code < last; code++) {
      const row = buffer.getLine(code - first);
      let marker = 0;
      while (marker < columns && row.getCell(marker).getChars() !== markerAfter(code)) {
        marker++;
      }
      if (marker !== expected[code - first]) {
        differences.push(
          `U+${code.toString(16).toUpperCase().padStart(4, '0')}: ${expected[code - first]}, the terminal ${marker}`,
        );
      }
    }
  }
  assert.deepEqual(differences.slice(0, 20), [], `${differences.length} code points differ`);
});
