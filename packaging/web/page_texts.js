// The program's output and the page's own texts as the page shows and speaks them: without the
// escape sequences that only a terminal obeys, in the lines that a screen reader is given, and
// the line that says a run has ended, broken between words at the terminal's width. Plain
// functions of text, with no page: the page's scripts give them what they show, the tests texts
// under node.
'use strict';
const PageTexts = (() => {
  // eslint-disable-next-line no-control-regex -- an escape sequence begins with ESC
  const sequence = /\x1b\[[0-9;?!]*[A-Za-z]/g;

  function withoutSequences(text) {
    return text.replace(sequence, '');
  }

  // The lines that a piece of text says, as a screen reader is given them: its escape sequences
  // and its empty lines left out, each line without the blanks around it, and cut after its first
  // 200 characters, an ellipsis standing for the rest (a pasted line of millions of digits is
  // read no further, nor copied whole). A piece not ended by a line end (a prompt, which waits for
  // its answer) is a line too.
  const spokenLength = 200;
  function spokenLines(text) {
    const lines = [];
    for (let start = 0; start < text.length; ) {
      const end = text.slice(start).search(/[\r\n]/);
      const stop = end < 0 ? text.length : start + end;
      const line = withoutSequences(text.slice(start, Math.min(stop, start + 4 * spokenLength))).trim();
      if (line !== '') {
        lines.push(line.length > spokenLength ? `${line.slice(0, spokenLength)}…` : line);
      }
      start = stop + 1;
    }
    return lines;
  }

  // The end of a piece of text, or of bytes of ASCII, from the start of its last `count` lines, or
  // all of it where it has no more: what a screen reader can be told of a paste of a million
  // lines, found from the end.
  function lastLinesOf(text, count) {
    const bytes = typeof text !== 'string';
    let ends = 0;
    for (let i = text.length - 2; i >= 0; i--) {
      const unit = bytes ? text[i] : text.charCodeAt(i);
      if ((unit === 0x0a || unit === 0x0d) && ++ends === count) {
        return bytes ? text.subarray(i + 1) : text.slice(i + 1);
      }
    }
    return text;
  }

  // The last `count` lines of the program's output of plain ASCII, given a write at a time, in
  // one buffer reused: the writes of a long paste's answers, thousands of them, are made text
  // once, when something else is said or the screen reader is told, not each as it comes (the
  // bytes of a write are a view of the program's memory, valid during its call only). Each line
  // is kept as far as `spokenLines` reads it, its first 4 × 200 bytes, so that the buffer never
  // grows. `asciiTailBytes` gives what is kept.
  const lineKept = 4 * spokenLength;
  function newAsciiTail(count) {
    return { bytes: new Uint8Array(2 * (count + 2) * (lineKept + 1)), length: 0, lineLength: 0, count };
  }
  function addToAsciiTail(tail, written) {
    const added = lastLinesOf(written, tail.count);
    if (added.length < written.length) {
      // The write's own last lines are all that is kept.
      clearAsciiTail(tail);
    }
    const { bytes } = tail;
    let { length, lineLength } = tail;
    for (let i = 0; i < added.length; i++) {
      const byte = added[i];
      if (byte === 0x0a || byte === 0x0d) {
        bytes[length++] = byte;
        lineLength = 0;
      } else if (lineLength < lineKept) {
        bytes[length++] = byte;
        lineLength++;
      }
    }
    const kept = lastLinesOf(bytes.subarray(0, length), tail.count);
    bytes.copyWithin(0, length - kept.length, length);
    tail.length = kept.length;
    tail.lineLength = lineLength;
  }
  const asciiTailBytes = (tail) => tail.bytes.subarray(0, tail.length);
  function clearAsciiTail(tail) {
    tail.length = 0;
    tail.lineLength = 0;
  }

  // The text in rows of at most `columns`, each broken after a word, as a person would break it.
  function wordWrapped(text, columns) {
    const rows = [''];
    for (const word of text.split(/(?<= )/)) {
      if (rows[rows.length - 1].length + word.trimEnd().length > columns && rows[rows.length - 1] !== '') {
        rows.push('');
      }
      rows[rows.length - 1] += word;
    }
    return rows.map((row) => row.slice(0, columns));
  }

  // What the page says when a run has ended with `status`.
  function endText(status) {
    return `Programme terminé, code de retour ${status}. Appuyez sur Entrée pour recommencer.`;
  }

  // The end line as the terminal shows it, `columns` wide: in reverse video, on rows of its own.
  function endLine(status, columns) {
    return `\r\n\x1b[7m${wordWrapped(` ${endText(status)} `, columns).join('\r\n')}\x1b[0m\r\n`;
  }

  return {
    withoutSequences,
    spokenLines,
    lastLinesOf,
    newAsciiTail,
    addToAsciiTail,
    asciiTailBytes,
    clearAsciiTail,
    wordWrapped,
    endText,
    endLine,
  };
})();
if (typeof module === 'object') {
  module.exports = PageTexts;
}
