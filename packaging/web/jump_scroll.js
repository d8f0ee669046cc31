// What waits to be written on the page's terminal while it is still drawing what it was given,
// shortened as a terminal's jump scroll would: text that would be pushed out of the scrollback by
// the line ends after it before the terminal could show it is not written at all. Only plain
// text is left out (characters, tabs, backspaces, line ends: nothing that changes the terminal's
// modes or colours or moves its cursor to a place of its own), and only where every piece after
// it is plain too, with more line ends than the terminal keeps rows: the screen and the scrollback
// are then, row for row, what writing all of it would have left, with the frames between them
// skipped. Plain functions on the text waiting, with no page: the page's console gives them what
// it shows, the tests pieces under node.
'use strict';
const JumpScroll = (() => {
  const plainText = /^[\b\t\n\r\x20-\x7e\xa0-\uffff]*$/;

  function lineEndsIn(text) {
    let count = 0;
    for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
      count++;
    }
    return count;
  }

  // Its pieces in order from `head`, each with what to call once it, or what took its place, is
  // drawn; the callbacks of the pieces left out, which are called then too; its length in
  // characters; and the line ends of its pieces, counted while all are plain (null once one is
  // not).
  function newWaiting() {
    return { pieces: [], head: 0, leftOut: [], length: 0, lineEnds: 0, skipped: 0 };
  }

  function isEmpty(waiting) {
    return waiting.head === waiting.pieces.length;
  }

  // Adds a piece of text to write, with what to call once it is drawn (or nothing), for a terminal
  // that keeps `rowsKept` rows (its scrollback and its screen): the plain pieces at its front that
  // the line ends after them would push out of those rows are left out, and then the first lines
  // of the piece left at the front, up to a line end, where those after them are enough (the echo
  // of a long paste is one piece).
  function add(waiting, text, drawn, rowsKept) {
    const plain = plainText.test(text);
    const lineEnds = plain ? lineEndsIn(text) : 0;
    waiting.pieces.push({ text, drawn, lineEnds });
    waiting.length += text.length;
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
      waiting.length -= front.text.length;
      waiting.lineEnds -= front.lineEnds;
      waiting.skipped += front.text.length;
    }
    if (waiting.lineEnds !== null && waiting.lineEnds > rowsKept) {
      // Fewer line ends than its own are left out: the front piece holds the one to cut after.
      const front = waiting.pieces[waiting.head];
      const leftOut = waiting.lineEnds - rowsKept;
      let cut = -1;
      for (let count = 0; count < leftOut; count++) {
        cut = front.text.indexOf('\n', cut + 1);
      }
      front.text = front.text.slice(cut + 1);
      front.lineEnds -= leftOut;
      waiting.length -= cut + 1;
      waiting.lineEnds = rowsKept;
      waiting.skipped += cut + 1;
    }
  }

  // All that waits, as one text to write, with every callback of its pieces and of those left
  // out, in order; the waiting is empty after.
  function taken(waiting) {
    const pieces = waiting.pieces.slice(waiting.head);
    const drawn = [
      ...waiting.leftOut,
      ...pieces.flatMap((piece) => (piece.drawn === undefined ? [] : [piece.drawn])),
    ];
    const text = pieces.map((piece) => piece.text).join('');
    Object.assign(waiting, { pieces: [], head: 0, leftOut: [], length: 0, lineEnds: 0 });
    return { text, drawn };
  }

  return { newWaiting, isEmpty, add, taken, lineEndsIn };
})();
if (typeof module === 'object') {
  module.exports = JumpScroll;
}
