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
    scrollback: 5000,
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
  };
  assert.ok(key in keys, `a key the table names and this test does not know: ${key}`);
  return keys[key];
}

// The program, its output shown on the terminal as the page shows its writes. It writes in
// Windows-1252 into a pipe, where its one letter beyond ASCII is é: read as Latin-1, the same.
function runProgram(terminal, discipline) {
  const child = spawn(program, [], { stdio: ['pipe', 'pipe', 'pipe'] });
  const run = { child, exited: null, outputs: 0, lastOutput: Date.now(), pending: Promise.resolve() };
  const show = (bytes) => {
    const text = bytes.toString('latin1');
    LineDiscipline.written(discipline, text);
    run.lastOutput = Date.now();
    run.outputs++;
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

// The program has written what it writes before it waits for a line (it has written since
// `outputs` writes, then nothing for a while), or has ended.
async function settled(run, outputs) {
  const deadline = Date.now() + 5000;
  while (
    run.exited === null &&
    Date.now() < deadline &&
    (run.outputs === outputs || Date.now() - run.lastOutput < 50)
  ) {
    await new Promise((resolve) => setTimeout(resolve, 10));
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
      }
    }
    if (result.status !== null) {
      run.child.kill('SIGINT');
    }
  };
  try {
    await settled(run, 0);
    for (const line of each.lines) {
      const outputs = run.outputs;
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
      await settled(run, outputs);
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
