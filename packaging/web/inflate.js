// The page's blocks of data made whole again: each is compressed by the build (zlib's format, as
// node's zlib writes it), so that the page's parser has a third as much to read before its first
// paint. The browser's own DecompressionStream does it where there is one; where there is none
// (Safari before 16.4), the plain decoder here, as RFC 1950 and 1951 describe the format: slow
// (a bit at a time) but small, for a page that has no other. Plain functions on bytes, with no
// page: the page's start gives them its blocks, the tests node's zlib under node.
'use strict';
const Inflate = (() => {
  // Lengths and distances: the first of each code's range, and its extra bits.
  const lengthBase = [
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195,
    227, 258,
  ];
  const lengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  const distanceBase = [
    1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073,
    4097, 6145, 8193, 12289, 16385, 24577,
  ];
  const distanceExtra = [
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13,
  ];
  // The order in which a dynamic block gives the lengths of its code lengths' code.
  const lengthsOrder = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

  // A canonical Huffman code from its symbols' lengths: how many codes of each length, and the
  // symbols in the order of their codes.
  function huffman(lengths) {
    const count = new Uint16Array(16);
    for (const length of lengths) {
      count[length]++;
    }
    count[0] = 0;
    const offsets = new Uint16Array(16);
    for (let length = 1; length < 15; length++) {
      offsets[length + 1] = offsets[length] + count[length];
    }
    const symbols = new Uint16Array(lengths.length);
    lengths.forEach((length, symbol) => {
      if (length !== 0) {
        symbols[offsets[length]++] = symbol;
      }
    });
    return { count, symbols };
  }
  const fixedLengths = huffman(
    Array.from({ length: 288 }, (_, i) => (i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8)),
  );
  const fixedDistances = huffman(new Array(30).fill(5));

  function fail(what) {
    throw new Error(`the compressed data is not whole: ${what}`);
  }

  // The bytes that zlib's format holds (a header, blocks of deflate, a checksum).
  function inflated(data) {
    if (data.length < 2 || (data[0] & 0x0f) !== 8 || (data[0] * 256 + data[1]) % 31 !== 0 || data[1] & 0x20) {
      fail('no zlib header');
    }
    let at = 2;
    let bitBuffer = 0;
    let bitCount = 0;
    let out = new Uint8Array(Math.max(1024, 4 * data.length));
    let end = 0;
    const room = (more) => {
      if (end + more > out.length) {
        const longer = new Uint8Array(Math.max(2 * out.length, end + more));
        longer.set(out.subarray(0, end));
        out = longer;
      }
    };
    const bits = (count) => {
      while (bitCount < count) {
        if (at >= data.length) {
          fail('it ends early');
        }
        bitBuffer |= data[at++] << bitCount;
        bitCount += 8;
      }
      const value = bitBuffer & ((1 << count) - 1);
      bitBuffer >>>= count;
      bitCount -= count;
      return value;
    };
    // A symbol of a code, read a bit at a time (its bits come first bit first).
    const decoded = ({ count, symbols }) => {
      let code = 0;
      let first = 0;
      let index = 0;
      for (let length = 1; length < 16; length++) {
        code |= bits(1);
        if (code - count[length] < first) {
          return symbols[index + (code - first)];
        }
        index += count[length];
        first = (first + count[length]) << 1;
        code <<= 1;
      }
      return fail('a code that is none');
    };
    const dynamicCodes = () => {
      const literals = bits(5) + 257;
      const distances = bits(5) + 1;
      const lengthCodes = bits(4) + 4;
      const lengthsOfLengths = new Array(19).fill(0);
      for (let i = 0; i < lengthCodes; i++) {
        lengthsOfLengths[lengthsOrder[i]] = bits(3);
      }
      const lengthsCode = huffman(lengthsOfLengths);
      const lengths = [];
      while (lengths.length < literals + distances) {
        const symbol = decoded(lengthsCode);
        if (symbol < 16) {
          lengths.push(symbol);
        } else {
          if (symbol === 16 && lengths.length === 0) {
            fail('a length repeated before any');
          }
          const [repeated, times] =
            symbol === 16
              ? [lengths[lengths.length - 1], 3 + bits(2)]
              : [0, symbol === 17 ? 3 + bits(3) : 11 + bits(7)];
          lengths.push(...new Array(times).fill(repeated));
        }
      }
      if (lengths.length > literals + distances) {
        fail('too many lengths');
      }
      return [huffman(lengths.slice(0, literals)), huffman(lengths.slice(literals))];
    };
    let last = 0;
    while (!last) {
      last = bits(1);
      const type = bits(2);
      if (type === 0) {
        bitBuffer = 0;
        bitCount = 0;
        if (at + 4 > data.length) {
          fail('it ends early');
        }
        const length = data[at] | (data[at + 1] << 8);
        if ((length ^ (data[at + 2] | (data[at + 3] << 8))) !== 0xffff) {
          fail('a stored block whose length is not its own');
        }
        at += 4;
        if (at + length > data.length) {
          fail('it ends early');
        }
        room(length);
        out.set(data.subarray(at, at + length), end);
        end += length;
        at += length;
      } else if (type === 3) {
        fail('a block of no type');
      } else {
        const [lengthCode, distanceCode] = type === 1 ? [fixedLengths, fixedDistances] : dynamicCodes();
        for (;;) {
          const symbol = decoded(lengthCode);
          if (symbol < 256) {
            room(1);
            out[end++] = symbol;
          } else if (symbol === 256) {
            break;
          } else {
            const code = symbol - 257;
            if (code >= 29) {
              fail('a length of no code');
            }
            const length = lengthBase[code] + bits(lengthExtra[code]);
            const distanceSymbol = decoded(distanceCode);
            if (distanceSymbol >= 30) {
              fail('a distance of no code');
            }
            const distance = distanceBase[distanceSymbol] + bits(distanceExtra[distanceSymbol]);
            if (distance > end) {
              fail('a distance before the start');
            }
            room(length);
            for (let i = 0; i < length; i++, end++) {
              out[end] = out[end - distance];
            }
          }
        }
      }
    }
    // The checksum (Adler-32) of what it holds, after the last block's whole bytes.
    at -= bitCount >> 3;
    if (at + 4 > data.length) {
      fail('it has no checksum');
    }
    const result = out.subarray(0, end);
    const sum = ((data[at] << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3]) >>> 0;
    if (adler32(result) !== sum) {
      fail('its checksum is not its own');
    }
    return result;
  }

  function adler32(bytes) {
    let a = 1;
    let b = 0;
    for (let i = 0; i < bytes.length; ) {
      // 5552 bytes at most between two reductions, as zlib does, so that no sum overflows.
      for (const stop = Math.min(bytes.length, i + 5552); i < stop; i++) {
        a += bytes[i];
        b += a;
      }
      a %= 65521;
      b %= 65521;
    }
    return ((b << 16) | a) >>> 0;
  }

  // The bytes made whole, in a promise: by the browser where it can, else here.
  function decompressed(data) {
    if (typeof DecompressionStream !== 'function') {
      return Promise.resolve().then(() => inflated(data));
    }
    const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate'));
    return new Response(stream).arrayBuffer().then((buffer) => new Uint8Array(buffer));
  }

  return { inflated, decompressed };
})();
if (typeof module === 'object') {
  module.exports = Inflate;
}
