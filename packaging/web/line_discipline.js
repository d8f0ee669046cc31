// The web page's line discipline: what a terminal's kernel does between the keyboard and a
// program reading a line, as Linux does it in canonical mode with its default settings (`stty
// sane`), with a terminal's columns. Plain functions on a state, with no page and no terminal:
// given what was typed, they return the echo to draw and the text to send to the program. The
// page's console gives them what the browser sends; the tests give them the same keys under node.
'use strict';
const LineDiscipline = (() => {
  // The line being typed: the text the program will get, with, for each of its characters, the
  // columns its echo took and the column where its echo began. One and two bytes a character: a
  // line of millions of digits is typed as easily as a short one.
  //   widthOf(code point) -> 0, 1 or 2: the columns the terminal gives a character
  function newLineDiscipline(widthOf, columns) {
    return {
      widthOf,
      columns,
      line: '',
      characters: 0,
      widths: new Uint8Array(256),
      starts: new Uint16Array(256),
      // The cursor's column, from 0 to the width: at the width, the next character wraps.
      column: 0,
      // What stands on the row where the line began, before it, as the terminal shows it: what
      // the program wrote there, and the echo of text that Ctrl-D sent from it.
      prompt: '',
      literalNext: false, // Ctrl-V came: the next character is typed as it is
    };
  }

  // The one rule of a terminal's placing of cells: a cell of `width` columns (1 or 2) begins where
  // the cursor stands, at `column`, unless it does not fit in what is left of the row (at the
  // width, the cursor waits to wrap; a wide letter at the last column does not fit): then at the
  // start of the next row. Returns the column where it begins.
  function cellStart(column, width, columns) {
    return column + width > columns ? 0 : column;
  }

  function isC1(code) {
    return code >= 0x80 && code < 0xa0;
  }

  // A character of no width that draws nothing: a C1 control, or a tab where the cursor waited to
  // wrap. (Any other of no width is a mark, drawn with the cell it joins.)
  function showsNothing(character) {
    return character === '\t' || isC1(character.codePointAt(0));
  }

  // The one rule of Linux's word erase (Ctrl-W): a word is letters, digits and underscores, and
  // every character beyond ASCII whose first byte in UTF-8 is a letter in Latin-1, as the kernel
  // reads that byte (all but U+05C0 to U+05FF, whose first byte is ×).
  function isWordCharacter(code) {
    if (code < 0x80) {
      return /[A-Za-z0-9_]/.test(String.fromCharCode(code));
    }
    return code < 0x5c0 || code >= 0x600;
  }

  // A control character in caret notation, as echoctl shows it: ^A for 0x01, ^[ for ESC, ^? for DEL.
  function caret(code) {
    return `^${String.fromCharCode(code === 0x7f ? 0x3f : code + 0x40)}`;
  }

  // The echo of a character already on the line, `width` columns wide where it stands.
  function echoOf(character, width) {
    const code = character.codePointAt(0);
    if (character === '\t') {
      return ' '.repeat(width); // a tab's blanks, as many as it took when typed
    }
    if (code < 0x20 || code === 0x7f) {
      return caret(code);
    }
    return isC1(code) ? '' : character;
  }

  // Where a character's echo stands with the cursor at `column`, by the rule of cellStart: the
  // column where it begins, the column after it and the columns it takes. A tab's blanks reach the
  // next multiple of 8, but never past the row's last column, where a terminal's tab stops, and a
  // tab where the cursor waits to wrap moves nothing; a control's caret notation is two cells,
  // which may wrap between them; a mark joins the cell before it; a C1 control, which a terminal
  // would obey, is not shown.
  function placement(state, character, column) {
    const { columns } = state;
    const code = character.codePointAt(0);
    if (character === '\t') {
      const width = column >= columns ? 0 : Math.min(8 - (column % 8), columns - 1 - column);
      return { start: column, end: column + width, width };
    }
    if (code < 0x20 || code === 0x7f) {
      const start = cellStart(column, 1, columns);
      return { start, end: cellStart(start + 1, 1, columns) + 1, width: 2 };
    }
    const width = isC1(code) ? 0 : state.widthOf(code);
    const start = width === 0 ? column : cellStart(column, width, columns);
    return { start, end: start + width, width };
  }

  function makeRoom(state, count) {
    if (state.characters + count > state.widths.length) {
      const size = Math.max(state.widths.length * 2, state.characters + count);
      const widths = new Uint8Array(size);
      const starts = new Uint16Array(size);
      widths.set(state.widths);
      starts.set(state.starts);
      state.widths = widths;
      state.starts = starts;
    }
  }

  // The character at the end of the line, and the one before a position.
  function characterBefore(line, end) {
    const unit = line.charCodeAt(end - 1);
    const pair = unit >= 0xdc00 && unit < 0xe000 && end > 1;
    return pair ? line.slice(end - 2, end) : line.slice(end - 1, end);
  }

  // The cell that a character of no width joins (the last cell before it on the row: a letter, the
  // last blank of a tab, the letter of a caret, or the prompt's last character), with the marks
  // that joined it already, and that cell's columns. Null where there is none.
  function joinedCell(state, index, end) {
    let marks = '';
    let at = end;
    for (let i = index - 1; i >= 0; i--) {
      const character = characterBefore(state.line, at);
      at -= character.length;
      const width = state.widths[i];
      if (width > 0) {
        const echo = echoOf(character, width);
        const last = Array.from(echo).pop();
        return { text: last + marks, width: last === character ? width : 1, end: state.starts[i] + width };
      }
      if (!showsNothing(character)) {
        marks = character + marks;
      }
    }
    const prompt = Array.from(state.prompt);
    const last = prompt.pop();
    if (last === undefined || state.column === 0) {
      return null;
    }
    const width = state.widthOf(last.codePointAt(0));
    return width > 0 ? { text: last + marks, width, end: state.column } : null;
  }

  // Adds a character to the line and returns its echo. A lone half of a surrogate pair is typed as
  // the replacement mark that shows it, so that what is sent is what is shown. A mark of no width
  // is echoed with the cell it joins, written again: the terminal then joins it there whatever
  // came before.
  function typeIn(state, typed) {
    const code = typed.codePointAt(0);
    const character = code >= 0xd800 && code < 0xe000 ? '\ufffd' : typed;
    const { start, end, width } = placement(state, character, state.column);
    makeRoom(state, 1);
    const index = state.characters++;
    let echo = echoOf(character, width);
    if (width === 0 && !showsNothing(character)) {
      const cell = joinedCell(state, index, state.line.length);
      echo = cell === null ? '' : `${'\b'.repeat(cell.width)}${cell.text}${character}`;
      if (cell !== null) {
        state.column = cell.end;
      }
    }
    state.widths[index] = width;
    if (width > 0) {
      state.starts[index] = start;
      state.column = end;
    } else {
      state.starts[index] = state.column;
    }
    state.line += character;
    return echo;
  }

  // Takes the last character off the line and returns the echo that erases its columns, back over
  // the start of a wrapped row too (the terminal wraps back, as a terminal with reverse wraparound
  // does). A mark is erased by writing again the cell it joined, without it.
  function eraseLast(state) {
    if (state.characters === 0) {
      return '';
    }
    const index = --state.characters;
    const width = state.widths[index];
    const character = characterBefore(state.line, state.line.length);
    state.line = state.line.slice(0, state.line.length - character.length);
    if (width === 0) {
      if (showsNothing(character)) {
        return '';
      }
      const cell = joinedCell(state, index, state.line.length);
      return cell === null ? '' : `${'\b'.repeat(cell.width)}${cell.text}`;
    }
    state.column = state.starts[index];
    return '\b \b'.repeat(width);
  }

  // The echo of the whole line, each character as it stands now.
  function echoOfLine(state) {
    let echo = '';
    let at = 0;
    for (let i = 0; i < state.characters; i++) {
      const character = String.fromCodePoint(state.line.codePointAt(at));
      at += character.length;
      echo += echoOf(character, state.widths[i]);
    }
    return echo;
  }

  function clearLine(state) {
    state.line = '';
    state.characters = 0;
    state.literalNext = false;
  }

  // A new line begins at the start of a row, with nothing before it.
  function newRow(state) {
    clearLine(state);
    state.column = 0;
    state.prompt = '';
  }

  // Erases back to the start of the line (Ctrl-U), or of its last word (Ctrl-W): first whatever
  // is not a word, then the word.
  function eraseBack(state, word) {
    if (!word) {
      let erased = 0;
      for (let i = 0; i < state.characters; i++) {
        erased += state.widths[i];
      }
      if (state.characters > 0) {
        state.column = state.starts[0];
        // A line of marks alone has taken no column: the cursor stays where it is.
        if (erased === 0) {
          state.column = joinedCell(state, 0, 0)?.end ?? state.column;
        }
      }
      clearLine(state);
      return '\b \b'.repeat(erased);
    }
    let echo = '';
    let seen = false;
    while (state.characters > 0) {
      if (isWordCharacter(characterBefore(state.line, state.line.length).codePointAt(0))) {
        seen = true;
      } else if (seen) {
        break;
      }
      echo += eraseLast(state);
    }
    return echo;
  }

  // Types the line again from where the cursor stands, each tab's blanks as they fall now.
  function retyped(state, line) {
    let echo = '';
    for (const character of line) {
      echo += typeIn(state, character);
    }
    return echo;
  }

  // Types one character (a control does what it does at a terminal). Returns its echo; adds to
  // `result.sent` the text sent to the program, and sets `result.status` where the character ends
  // the program.
  function typeCharacter(state, character, result) {
    if (state.literalNext) {
      // Its echo takes the place of Ctrl-V's mark, where the cursor stands.
      state.literalNext = false;
      return typeIn(state, character);
    }
    switch (character) {
      case '\r': // Enter (icrnl makes it a line end)
      case '\n':
        result.sent.push(`${state.line}\n`);
        newRow(state);
        return '\r\n';
      case '\x7f': // Backspace, and Ctrl-H, which some keyboards send for it
      case '\b':
        return eraseLast(state);
      case '\x15': // Ctrl-U kills the line
        return eraseBack(state, false);
      case '\x17': // Ctrl-W erases the last word
        return eraseBack(state, true);
      case '\x16': // Ctrl-V: the next character is typed as it is, its mark shown meanwhile
        state.literalNext = true;
        return '^\b';
      case '\x12': {
        // Ctrl-R shows the line again, on a line of its own
        const { line } = state;
        newRow(state);
        return `^R\r\n${retyped(state, line)}`;
      }
      case '\x04': // Ctrl-D sends what is typed so far; on an empty line, the end of the input
        // Its echo stays on the row, before the line typed next, as the program's prompt does.
        result.sent.push(state.line === '' ? null : state.line);
        state.prompt += echoOfLine(state);
        clearLine(state);
        return '';
      case '\x13': // Ctrl-S and Ctrl-Q stop and start the output at a terminal: taken, not typed
      case '\x11':
        return '';
      case '\x03': // Ctrl-C interrupts the program (SIGINT), Ctrl-\ quits it (SIGQUIT)
      case '\x1c':
        newRow(state);
        result.status = character === '\x03' ? 130 : 131;
        return `${caret(character.charCodeAt(0))}\r\n`;
      default:
        return typeIn(state, character);
    }
  }

  // A run of characters of one column each that the discipline only types (printable ASCII, and
  // letters up to U+02FF), which a long paste is made of: typed at once, as one piece of the line
  // and of the echo, so that a line of millions of digits takes no more than its own size.
  const plainRun = /[\x20-\x7e\xa0-\u02ff]+/y;
  const plainText = /^[\x20-\x7e\xa0-\u02ff]*$/;
  // Lines of such runs typed whole from the start of a line, each ended by Enter, as a paste's
  // lines are: their echo and what they send, each line as the keys would make it, taken at once
  // as one text (the program reads lines typed ahead together): a paste of a million lines makes
  // no piece of its own a line.
  const wholePlainLines = /(?:[\x20-\x7e\xa0-\u02ff]*[\r\n])+/y;
  // The text with each carriage return a line feed (icrnl), made in one piece of memory, as a
  // replace would not make it: a text of UTF-16 code units in the machine's order.
  const utf16 = new TextDecoder(
    new Uint8Array(new Uint16Array([1]).buffer)[0] === 1 ? 'utf-16le' : 'utf-16be',
  );
  function withLineFeeds(text) {
    if (!text.includes('\r')) {
      return text;
    }
    const units = new Uint16Array(text.length);
    for (let i = 0; i < text.length; i++) {
      const unit = text.charCodeAt(i);
      units[i] = unit === 0x0d ? 0x0a : unit;
    }
    return utf16.decode(units);
  }
  function typePlainRun(state, text) {
    const count = text.length;
    const { columns } = state;
    makeRoom(state, count);
    state.widths.fill(1, state.characters, state.characters + count);
    let { column } = state;
    for (let i = state.characters; i < state.characters + count; i++) {
      column = cellStart(column, 1, columns);
      state.starts[i] = column;
      column++;
    }
    state.characters += count;
    state.line += text;
    state.column = column;
    return text;
  }

  // What was typed (a key, a piece of typing, a paste): returns its echo, the texts sent to the
  // program, in order (null for the end of the input, Ctrl-D on an empty line), and the status
  // of a program that a key ended (Ctrl-C, Ctrl-\), after which nothing more is typed.
  function typed(state, data) {
    const result = { echo: '', sent: [], status: null };
    let echo = '';
    for (let at = 0; at < data.length && result.status === null; ) {
      if (!state.literalNext && state.characters === 0) {
        wholePlainLines.lastIndex = at;
        const lines = wholePlainLines.exec(data);
        if (lines !== null) {
          // Their echo is what they send: each line end a line feed (which the terminal, as onlcr
          // does, shows as a carriage return and a line feed).
          const text = withLineFeeds(lines[0]);
          echo += text;
          result.sent.push(text);
          newRow(state);
          at += lines[0].length;
          continue;
        }
      }
      if (!state.literalNext) {
        plainRun.lastIndex = at;
        const plain = plainRun.exec(data);
        if (plain !== null) {
          echo += typePlainRun(state, plain[0]);
          at += plain[0].length;
          continue;
        }
      }
      const character = String.fromCodePoint(data.codePointAt(at));
      at += character.length;
      echo += typeCharacter(state, character, result);
    }
    result.echo = echo;
    return result;
  }

  // What the program wrote, as the terminal shows it: where it leaves the cursor, and what it
  // wrote on the row where a line will be typed. Of the sequences it writes, only the cursor's move
  // home changes the column.
  // eslint-disable-next-line no-control-regex -- an escape sequence begins with ESC
  const sequenceOrCharacter = /\x1b\[[0-9;?!]*([A-Za-z])|[^]/gu;
  function written(state, text) {
    // What stands before the last line end is on rows above: only what comes after it counts.
    const lastRow = Math.max(text.lastIndexOf('\n'), text.lastIndexOf('\r'));
    if (lastRow >= 0) {
      state.column = 0;
      state.prompt = '';
    }
    const row = text.slice(lastRow + 1);
    if (plainText.test(row)) {
      // A prompt: characters of a column each, as a paste is.
      let { column } = state;
      for (let i = 0; i < row.length; i++) {
        column = cellStart(column, 1, state.columns) + 1;
      }
      state.column = column;
      state.prompt += row;
      return;
    }
    for (const [character, final] of row.matchAll(sequenceOrCharacter)) {
      if (final !== undefined) {
        if (final === 'H') {
          state.column = 0;
          state.prompt = '';
        }
      } else {
        state.column = placement(state, character, state.column).end;
        state.prompt += character;
      }
    }
  }

  // The terminal is now `columns` wide: the prompt and the line placed again from the start of
  // the prompt's row, as a terminal rewraps them, with the cursor at the line's end, where the
  // next key edits (a tab's blanks as they fall now). Returns their echo, and where each of its
  // rows begins in it.
  function resized(state, columns) {
    state.columns = columns;
    state.column = 0;
    let echo = '';
    const rowStarts = [0];
    // Places a cell, or a character of no width, and adds its echo; a new row begins where it
    // does not begin after the cell before it.
    const place = (character, width) => {
      const placed = placement(state, character, state.column);
      if (placed.start < state.column) {
        rowStarts.push(echo.length);
      }
      const shown = width === undefined ? character : echoOf(character, placed.width);
      // The second cell of a caret, wrapped alone.
      if (placed.width === 2 && shown.length === 2 && placed.end === 1 && placed.start > 0) {
        rowStarts.push(echo.length + 1);
      }
      echo += shown;
      state.column = placed.end;
      return placed;
    };
    for (const character of state.prompt) {
      place(character);
    }
    let at = 0;
    for (let i = 0; i < state.characters; i++) {
      const character = String.fromCodePoint(state.line.codePointAt(at));
      at += character.length;
      if (state.widths[i] === 0 && !showsNothing(character)) {
        echo += character; // joins the cell before it, written just now
        state.starts[i] = state.column;
        continue;
      }
      const placed = place(character, state.widths[i]);
      state.widths[i] = placed.width;
      state.starts[i] = placed.width > 0 ? placed.start : state.column;
    }
    return { echo, rowStarts };
  }

  // After the terminal has rewrapped its rows at a new width of `columns`: what to write to it so
  // that the prompt and the typed line stand as a terminal rewraps them, with the cursor at the
  // line's end, where the next key edits. The terminal leaves the cursor on the line it has
  // rewrapped; the prompt and the line are written again from that line's first row, which
  // `buffer` (the terminal's rows, as xterm.js gives them) tells, and what follows is erased.
  // Where the line is longer than the screen, its rows that have left it stay as the terminal
  // rewrapped them, and the rest is written from the screen's first row.
  function redrawnAfterResize(state, buffer, columns) {
    const { echo, rowStarts } = resized(state, columns);
    let row = buffer.baseY + buffer.cursorY;
    while (row > 0 && buffer.getLine(row)?.isWrapped) {
      row--;
    }
    const hidden = Math.min(Math.max(0, buffer.baseY - row), rowStarts.length - 1);
    return `\x1b[${row + hidden - buffer.baseY + 1};1H${echo.slice(rowStarts[hidden])}\x1b[J`;
  }

  // A new run, at the start of a row on a screen the program has still to write.
  function restarted(state) {
    newRow(state);
  }

  return { newLineDiscipline, typed, written, redrawnAfterResize, restarted };
})();
if (typeof module === 'object') {
  module.exports = LineDiscipline;
}
