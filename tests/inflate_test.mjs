// The page's decoder of its compressed blocks under node, against node's zlib, which the build
// compresses them with: every kind of block (stored, fixed and dynamic codes), long distances and
// lengths, data that would not compress, and data spoiled.
//   node tests/inflate_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { constants, deflateSync } from 'node:zlib';

const require = createRequire(import.meta.url);
const Inflate = require('../packaging/web/inflate.js');

// The same bytes every run: a small generator of its own, seeded.
let seed = 1950;
const random = (n) => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return Math.floor((seed / 2147483648) * n);
};
const text = (value) => new TextEncoder().encode(value);
const samples = {
  empty: new Uint8Array(0),
  'one byte': text('a'),
  'the prompts, repeated': text("Entrez la base du rectangle : L'aire du rectangle est de: 6\n".repeat(5000)),
  'random bytes (stored blocks)': Uint8Array.from({ length: 200000 }, () => random(256)),
  'random letters, few of them': Uint8Array.from({ length: 300000 }, () => 97 + random(4)),
  'one byte 100 000 times': new Uint8Array(100000).fill(55),
  'a page module': readFileSync(new URL('../packaging/web/console.js', import.meta.url)),
};
const settings = [
  { level: 9 },
  { level: 1 },
  { level: 0 },
  { level: 9, strategy: constants.Z_FIXED },
  { level: 9, strategy: constants.Z_HUFFMAN_ONLY },
  { level: 9, strategy: constants.Z_RLE },
];

test("the blocks made whole are zlib's input, byte for byte", async () => {
  for (const [name, bytes] of Object.entries(samples)) {
    for (const options of settings) {
      const compressed = deflateSync(bytes, options);
      const what = `${name}, ${JSON.stringify(options)}`;
      assert.deepEqual(Buffer.from(Inflate.inflated(compressed)), Buffer.from(bytes), what);
      // The browser's way where there is one (node has it too).
      assert.deepEqual(Buffer.from(await Inflate.decompressed(compressed)), Buffer.from(bytes), what);
    }
  }
});

test('spoiled data is refused, never made into other bytes', () => {
  const bytes = samples['the prompts, repeated'];
  const compressed = deflateSync(bytes, { level: 9 });
  const spoiled = [
    compressed.subarray(0, compressed.length - 1), // its checksum cut
    compressed.subarray(0, compressed.length >> 1), // cut in the middle
    Uint8Array.of(0x78), // a header alone, cut
    Uint8Array.of(0x79, 0x9c, 0, 0), // not zlib's header
  ];
  for (let i = 0; i < 40; i++) {
    const changed = Uint8Array.from(compressed);
    changed[2 + random(compressed.length - 2)] ^= 1 << random(8);
    spoiled.push(changed);
  }
  for (const data of spoiled) {
    assert.throws(() => Inflate.inflated(data), /the compressed data is not whole/);
  }
});
