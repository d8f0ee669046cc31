// What waits to be written on the page's terminal while it is still drawing what it was given,
// shortened as a terminal's jump scroll would: text that would be pushed out of the scrollback by
// the line ends after it before the terminal could show it is not written at all. Only plain
// text is left out (characters, tabs, backspaces, line ends: nothing that changes the terminal's
// modes or colours or moves its cursor to a place of its own), and only where every piece after
// it is plain too, with more line ends than the terminal keeps rows: the screen and the scrollback
// are then, row for row, what writing all of it would have left, with the frames between them
// skipped. A piece is a text, or the program's own bytes where they are plain ASCII: those are
// kept in one buffer of the waiting, reused, and made text only where they are written, so that
// what a long paste's answers leave out costs the page no memory of its own. Plain functions on
// what waits, with no page: the page's console gives them what it shows, the tests pieces under
// node.
'use strict';
const JumpScroll = (() => {
  const plainText = /^[\b\t\n\r\x20-\x7e\xa0-\uffff]*$/;
  // Bytes of plain ASCII: Backspace, Tab, line feed, carriage return and the printable ones.
  function isPlainAscii(bytes) {
    for (let i = 0; i < bytes.length; i++) {
      const byte = bytes[i];
      if (byte < 0x20 ? byte !== 8 && byte !== 9 && byte !== 10 && byte !== 13 : byte > 0x7e) {
        return false;
      }
    }
    return true;
  }
  const ascii = new TextDecoder();

  // The line ends of a text or of bytes.
  function lineEndsIn(piece) {
    const lineFeed = typeof piece === 'string' ? '\n' : 10;
    let count = 0;
    for (let at = piece.indexOf(lineFeed); at >= 0; at = piece.indexOf(lineFeed, at + 1)) {
      count++;
    }
    return count;
  }

  // Its pieces in order from `head`, each with what to call once it, or what took its place, is
  // drawn: a text, or bytes from `from` to `to` of its buffer, which holds them up to `end`; the
  // callbacks of the pieces left out, which are called then too; its length in characters; and
  // the line ends of its pieces, counted while all are plain (null once one is not).
  function newWaiting() {
    return {
      pieces: [],
      head: 0,
      leftOut: [],
      length: 0,
      lineEnds: 0,
      skipped: 0,
      bytes: new Uint8Array(1 << 16),
      end: 0,
    };
  }

  function isEmpty(waiting) {
    return waiting.head === waiting.pieces.length;
  }

  const sizeOf = (piece) => (piece.text === undefined ? piece.to - piece.from : piece.text.length);

  // Bytes added at the end of those that a store ({ bytes, end }) holds: where they do not fit,
  // those from `keptFrom()` on are moved to its start first, into a buffer twice as long where
  // need be, and the rest dropped. Returns how far back the kept bytes moved. The waiting keeps
  // its pieces' bytes so, and the page's record what the program wrote.
  function appendBytes(store, bytes, keptFrom) {
    let moved = 0;
    if (store.end + bytes.length > store.bytes.length) {
      moved = keptFrom();
      const kept = store.end - moved;
      let buffer = store.bytes;
      while (kept + bytes.length > buffer.length) {
        buffer = new Uint8Array(2 * buffer.length);
      }
      buffer.set(store.bytes.subarray(moved, store.end));
      store.bytes = buffer;
      store.end = kept;
    }
    store.bytes.set(bytes, store.end);
    store.end += bytes.length;
    return moved;
  }

  // Bytes copied to the end of the waiting's buffer, the bytes still waiting kept.
  function stored(waiting, bytes) {
    const moved = appendBytes(
      waiting,
      bytes,
      () => waiting.pieces.slice(waiting.head).find((piece) => piece.text === undefined)?.from ?? waiting.end,
    );
    for (let i = waiting.head; moved > 0 && i < waiting.pieces.length; i++) {
      const piece = waiting.pieces[i];
      if (piece.text === undefined) {
        piece.from -= moved;
        piece.to -= moved;
      }
    }
    return { from: waiting.end - bytes.length, to: waiting.end };
  }

  // Adds a piece to write, a text or bytes of plain ASCII (isPlainAscii; a view that may change
  // once the call returns), with what to call once it is drawn (or nothing), for a terminal that
  // keeps `rowsKept` rows (its scrollback and its screen): the plain pieces at its front that the
  // line ends after them would push out of those rows are left out, and then the first lines of
  // the piece left at the front, up to a line end, where those after them are enough (the echo of
  // a long paste is one piece).
  function add(waiting, piece, drawn, rowsKept) {
    const isText = typeof piece === 'string';
    const plain = !isText || plainText.test(piece);
    const lineEnds = plain ? lineEndsIn(piece) : 0;
    waiting.pieces.push(
      isText ? { text: piece, drawn, lineEnds } : { ...stored(waiting, piece), drawn, lineEnds },
    );
    waiting.length += piece.length;
    waiting.lineEnds = plain && waiting.lineEnds !== null ? waiting.lineEnds + lineEnds : null;
    while (waiting.lineEnds !== null && waiting.pieces.length - waiting.head > 1) {
      const front = waiting.pieces[waiting.head];
      if (waiting.lineEnds - front.lineEnds < rowsKept) {
        break;
      }
      waiting.pieces[waiting.head++] = null;
      if (front.drawn !== undefined) {
        waiting.leftOut.push(front.drawn);
      }
      waiting.length -= sizeOf(front);
      waiting.lineEnds -= front.lineEnds;
      waiting.skipped += sizeOf(front);
    }
    if (waiting.lineEnds !== null && waiting.lineEnds > rowsKept) {
      // Fewer line ends than its own are left out: the front piece holds the one to cut after.
      const front = waiting.pieces[waiting.head];
      const leftOut = waiting.lineEnds - rowsKept;
      const [units, lineFeed, start] =
        front.text === undefined ? [waiting.bytes, 10, front.from] : [front.text, '\n', 0];
      let cut = start - 1;
      for (let count = 0; count < leftOut; count++) {
        cut = units.indexOf(lineFeed, cut + 1);
      }
      const cutLength = cut + 1 - start;
      if (front.text === undefined) {
        front.from += cutLength;
      } else {
        front.text = front.text.slice(cutLength);
      }
      front.lineEnds -= leftOut;
      waiting.length -= cutLength;
      waiting.lineEnds = rowsKept;
      waiting.skipped += cutLength;
    }
  }

  // Every piece of another waiting, which has some, added in turn, the callbacks of those it left
  // out kept, and `drawn` (if any) called after its last's; the other is empty after.
  function addWaiting(waiting, other, drawn, rowsKept) {
    waiting.leftOut.push(...other.leftOut);
    const pieces = other.pieces.slice(other.head);
    pieces.forEach((piece, i) => {
      const callbacks = [piece.drawn, i === pieces.length - 1 ? drawn : undefined].filter(
        (each) => each !== undefined,
      );
      add(
        waiting,
        piece.text ?? other.bytes.subarray(piece.from, piece.to),
        callbacks.length < 2 ? callbacks[0] : (at) => callbacks.forEach((each) => each(at)),
        rowsKept,
      );
    });
    emptied(other);
  }

  function emptied(waiting) {
    Object.assign(waiting, { pieces: [], head: 0, leftOut: [], length: 0, lineEnds: 0, end: 0 });
  }

  // All that waits, as one text to write, with every callback of its pieces and of those left
  // out, in order; the waiting is empty after.
  function taken(waiting) {
    const pieces = waiting.pieces.slice(waiting.head);
    const drawn = [
      ...waiting.leftOut,
      ...pieces.flatMap((piece) => (piece.drawn === undefined ? [] : [piece.drawn])),
    ];
    const text = pieces
      .map((piece) => piece.text ?? ascii.decode(waiting.bytes.subarray(piece.from, piece.to)))
      .join('');
    emptied(waiting);
    return { text, drawn };
  }

  return { newWaiting, isEmpty, isPlainAscii, appendBytes, add, addWaiting, taken, lineEndsIn };
})();
if (typeof module === 'object') {
  module.exports = JumpScroll;
}
