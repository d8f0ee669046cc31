// The queue of what is typed and not yet read, under node: whatever was sent and however the
// program's reads are sized, each read gets at most its room, the bytes come in the order they
// were sent, lines typed ahead together, and the end of the input comes alone, where it was.
//   node tests/read_queue_test.mjs
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const ReadQueue = require('../packaging/web/read_queue.js');
const decoder = new TextDecoder();

// Sends each of `sends` (a list of texts and nulls, as the line discipline gives them), then reads
// with rooms taken in turn from `rooms` until nothing is left: what each read got, as text, an
// end of the input as null.
function readAll(sends, rooms) {
  const queue = ReadQueue.newReadQueue();
  for (const texts of sends) {
    ReadQueue.send(queue, texts);
  }
  const reads = [];
  for (let i = 0; ; i++) {
    const room = rooms[i % rooms.length];
    const taken = ReadQueue.take(queue, room);
    if (taken === null) {
      break;
    }
    assert.ok(taken.length <= room, `a read of room ${room} got ${taken.length} bytes`);
    reads.push(taken.length === 0 ? null : decoder.decode(taken));
  }
  assert.ok(ReadQueue.isEmpty(queue));
  return reads;
}

test('lines typed together are read together, up to the end of the input, which comes alone', () => {
  assert.deepEqual(readAll([['2\n', '3\n'], [null], ['n\n']], [4096]), ['2\n3\n', null, 'n\n']);
  assert.deepEqual(readAll([[null, null]], [10]), [null, null]);
  assert.deepEqual(readAll([['12', null]], [10]), ['12', null]);
  assert.deepEqual(readAll([], [10]), []);
});

test('long lines queued apart are read in order, never more than the room of a read', () => {
  const long = (digit) => `${digit.repeat(5000)}\n`;
  const sends = [[long('1')], [long('2')], [long('3')], ['o\n', null]];
  const all = sends
    .flat()
    .filter((text) => text !== null)
    .join('');
  for (const rooms of [[4096], [1], [7, 4096, 13], [5001], [15003], [100000]]) {
    const reads = readAll(sends, rooms);
    assert.equal(reads.at(-1), null, `${rooms}: the end comes last`);
    assert.equal(reads.slice(0, -1).join(''), all, `${rooms}: the bytes in order`);
  }
});

test('a letter beyond ASCII is sent as UTF-8, its bytes cut by a read as any others', () => {
  const queue = ReadQueue.newReadQueue();
  ReadQueue.send(queue, ['é€\n']);
  const bytes = [];
  for (let taken = ReadQueue.take(queue, 1); taken !== null; taken = ReadQueue.take(queue, 1)) {
    assert.equal(taken.length, 1);
    bytes.push(...taken);
  }
  assert.deepEqual(bytes, [...new TextEncoder().encode('é€\n')]);
});

test('a queue cleared keeps nothing', () => {
  const queue = ReadQueue.newReadQueue();
  ReadQueue.send(queue, ['2\n', null, '3\n']);
  ReadQueue.clear(queue);
  assert.ok(ReadQueue.isEmpty(queue));
  assert.equal(ReadQueue.take(queue, 10), null);
});
