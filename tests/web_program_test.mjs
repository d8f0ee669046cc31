// The web edition's program under node, with the page's side as the page gives it, without a
// browser: every case of the dialogue table, its input read a line at a time, a byte at a time,
// and as much as each read has room for (the lines typed ahead said to be there, as a paste's),
// then a pasted line of 10^6 digits and a paste of 3 000 calculations. Each must write the
// table's output byte for byte and end with its status: the program waits for typing through
// Asyncify, which instruments only the functions that may stand between main and such a wait,
// and a wait through one it left out would go astray.
//   node tests/web_program_test.mjs PROGRAM_JS DIALOGUES_JSON
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { loadedProgram, startedRun } from '../packaging/web/first_screen.mjs';

const [programPath, dialoguesPath] = process.argv.slice(2);
const { texts, dialogues } = JSON.parse(readFileSync(dialoguesPath, 'utf8'));
const program = await loadedProgram(programPath);
const encoder = new TextEncoder();

// A run of the program on `input`, given `way` at a time; its output (the clearing taken off
// the front) and its exit status.
async function run(input, way) {
  const typed = encoder.encode(input);
  let at = 0;
  const ran = startedRun(program, {
    hasTypedAhead: () => way === 'all' && at < typed.length,
    read: (room) => {
      const lineEnd = typed.indexOf(10, at);
      const ends = { line: lineEnd < 0 ? typed.length : lineEnd + 1, byte: at + 1, all: typed.length };
      const end = Math.min(ends[way], typed.length, at + room);
      const piece = typed.slice(at, end);
      at = end;
      // As the page answers: a moment later, never within the call.
      return new Promise((answered) => setTimeout(() => answered(piece)));
    },
  });
  const status = await ran.status;
  const written = ran.written();
  assert.ok(written.startsWith(texts.clearScreen), JSON.stringify(written.slice(0, 40)));
  return { output: written.slice(texts.clearScreen.length), status };
}

for (const way of ['line', 'byte', 'all']) {
  test(`every case of the dialogue table, read a ${way === 'all' ? 'room' : way} at a time`, async () => {
    for (const { name, input, output, status } of dialogues) {
      assert.deepEqual(await run(input, way), { output, status }, name);
    }
  });
}

test('a pasted line of 10^6 digits and a paste of 3 000 calculations', async () => {
  const long = await run(`${'1'.repeat(1000000)}\n2\n3\nn\n`, 'all');
  assert.equal(long.status, 1);
  assert.ok(
    long.output.endsWith(`${texts.resultLabel}6\n\n${texts.repeatQuestion}`),
    long.output.slice(-200),
  );
  const calculations = await run(`${'2\n3\no\n'.repeat(2999)}2\n3\nn\n`, 'all');
  assert.equal(calculations.status, 1);
  assert.equal(calculations.output.split(`${texts.resultLabel}6\n`).length - 1, 3000);
});
