// What has been typed and not yet read by the program, in order: the lines sent by the line
// discipline, as UTF-8, and the end of the input (Ctrl-D on an empty line). A read takes as much
// as it has room for, lines typed ahead together, up to the end of the input, which it gets
// alone. Plain functions on the queue, with no page: the page's console gives them what its line
// discipline sends and the program's reads, the tests give them texts and rooms under node.
'use strict';
const ReadQueue = (() => {
  const encoder = new TextEncoder();

  // Its pieces are read from `head` on, so that a paste of a million lines is taken in as many
  // reads, not in a million shifts of the queue; a piece is a Uint8Array, or null for the end.
  function newReadQueue() {
    return { pieces: [], head: 0 };
  }

  // Adds what the line discipline sent (texts, and null for the end of the input): lines typed
  // together as one piece (a paste of a million lines as one).
  function send(queue, texts) {
    let together = [];
    const sentTogether = () => {
      if (together.length > 0) {
        queue.pieces.push(encoder.encode(together.join('')));
        together = [];
      }
    };
    for (const text of texts) {
      if (text === null) {
        sentTogether();
        queue.pieces.push(null);
      } else {
        together.push(text);
      }
    }
    sentTogether();
  }

  function isEmpty(queue) {
    return queue.head === queue.pieces.length;
  }

  function clear(queue) {
    queue.pieces = [];
    queue.head = 0;
  }

  // What a read with room for `room` bytes (at least one) gets: the bytes, never more than its
  // room, or no byte at all for the end of the input. Null where nothing waits to be read.
  function take(queue, room) {
    if (isEmpty(queue)) {
      return null;
    }
    if (queue.pieces[queue.head] === null) {
      queue.head++;
      if (isEmpty(queue)) {
        clear(queue);
      }
      return new Uint8Array(0);
    }
    const taken = [];
    let length = 0;
    while (!isEmpty(queue) && queue.pieces[queue.head] !== null && length < room) {
      const piece = queue.pieces[queue.head];
      const part = piece.subarray(0, room - length);
      taken.push(part);
      length += part.length;
      if (part.length === piece.length) {
        queue.head++;
      } else {
        queue.pieces[queue.head] = piece.subarray(part.length);
      }
    }
    if (isEmpty(queue)) {
      clear(queue);
    }
    if (taken.length === 1) {
      return taken[0];
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of taken) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  return { newReadQueue, send, isEmpty, clear, take };
})();
if (typeof module === 'object') {
  module.exports = ReadQueue;
}
