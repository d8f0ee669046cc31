// The web edition's console: a terminal in the page, a line discipline that echoes and edits as
// Linux's does in canonical mode with its default settings (`stty sane`), and runs of the
// program one after another, each a fresh instance on a terminal reset for it.
'use strict';
(() => {
  const encoder = new TextEncoder();
  // What a screen reader says of the terminal, in the page's language.
  Terminal.strings.promptLabel = 'Saisie du terminal';
  Terminal.strings.tooMuchOutput = "Trop de texte d'un coup pour le lire : parcourez les lignes une à une";
  // A cursor that blinks is motion: none for whoever asks the system for less of it.
  const lessMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  const terminal = new Terminal({
    convertEol: true, // a line end moves to the start of the next line, as a terminal's onlcr does
    screenReaderMode: true,
    cursorBlink: !lessMotion.matches,
    scrollback: 5000,
    // A clear pushes the screen into the scrollback, where a finished run stays readable.
    scrollOnEraseInDisplay: true,
    // The line with the cursor (a prompt and what is typed after it) rewraps at a new width.
    reflowCursorLine: true,
    fontFamily: 'ui-monospace, Menlo, Consolas, "DejaVu Sans Mono", monospace',
    fontSize: 16,
  });
  lessMotion.addEventListener('change', () => {
    terminal.options.cursorBlink = !lessMotion.matches;
  });
  const fit = new FitAddon.FitAddon();
  terminal.loadAddon(fit);
  const screen = document.getElementById('terminal');
  terminal.open(screen);
  fit.fit();
  // The terminal fills its box whenever the box changes: the window resized or turned, the button
  // shown or hidden below it, a font loaded.
  new ResizeObserver(() => fit.fit()).observe(screen);
  // A tap or a click anywhere on the terminal gives it the keyboard (on a touch screen, the
  // on-screen one).
  screen.addEventListener('click', () => terminal.focus());
  terminal.focus();

  const restart = document.getElementById('restart');

  // The terminal draws what it is given a moment later: how much it has still to draw. A long
  // write is drawn outside the screen reader's mode, whose live region would otherwise grow with
  // the line and be laid out again at each refresh; the mode comes back once it is drawn.
  let undrawn = 0;
  let longWrites = 0;
  const longWrite = 4096;
  function show(text, drawn) {
    const long = text.length > longWrite;
    if (long && longWrites++ === 0) {
      terminal.options.screenReaderMode = false;
    }
    undrawn++;
    terminal.write(text, () => {
      undrawn--;
      if (long && --longWrites === 0) {
        terminal.options.screenReaderMode = true;
      }
      if (drawn) {
        drawn(performance.now());
      }
    });
  }

  // The run of the program now shown, or none between runs.
  let run = null;
  // What the page did, for whoever tests it: every write of the program, every read it waited
  // for, in order, and the exit statuses of the runs.
  const record = { events: [], statuses: [], written: '', refused: 0 };
  // A request the page's policy refused would be one all the same.
  document.addEventListener('securitypolicyviolation', () => {
    record.refused++;
  });

  // ---- Where the cursor stands, as the terminal counts columns. ----

  // The columns a character takes, as xterm.js counts them (its Unicode 6 tables): 0 for a
  // combining mark or a format character, 2 for a wide one (CJK, Hangul, fullwidth forms).
  const joining = /^[\p{Mn}\p{Me}\p{Cf}]$/u;
  function widthOf(character) {
    const code = character.codePointAt(0);
    if (code < 0x300) {
      return 1;
    }
    if (joining.test(character)) {
      return 0;
    }
    const wide =
      (code >= 0x1100 && code < 0x1160) ||
      code === 0x2329 ||
      code === 0x232a ||
      (code >= 0x2e80 && code < 0xa4d0 && code !== 0x303f) ||
      (code >= 0xac00 && code < 0xd7a4) ||
      (code >= 0xf900 && code < 0xfb00) ||
      (code >= 0xfe10 && code < 0xfe1a) ||
      (code >= 0xfe30 && code < 0xfe70) ||
      (code >= 0xff00 && code < 0xff61) ||
      (code >= 0xffe0 && code < 0xffe7) ||
      (code >= 0x20000 && code <= 0x2fffd) ||
      (code >= 0x30000 && code <= 0x3fffd);
    return wide ? 2 : 1;
  }

  // The cursor's column after everything written so far, from 0 to the terminal's width (at the
  // width, the next character wraps). Only tabs need it: a tab goes to the next multiple of 8.
  let column = 0;
  // eslint-disable-next-line no-control-regex -- an escape sequence begins with ESC
  const sequenceOrCharacter = /\x1b\[[0-9;?!]*([A-Za-z])|[^]/gu;
  function advance(text) {
    const columns = terminal.cols;
    for (const [character, final] of text.matchAll(sequenceOrCharacter)) {
      if (final !== undefined) {
        // Of the sequences written here, only the cursor's move home changes its column.
        if (final === 'H') {
          column = 0;
        }
      } else if (character === '\n' || character === '\r') {
        column = 0;
      } else if (character === '\b') {
        column = column > 0 ? column - 1 : columns - 1;
      } else {
        advanceBy(widthOf(character), columns);
      }
    }
  }

  // The cursor's column after a character of the width given.
  function advanceBy(width, columns) {
    column = column + width > columns ? width : column + width;
  }

  // The cursor's column after erasing the columns given: each `\b \b` goes back one, from the
  // start of a row to the end of the row above.
  function backBy(erased, columns) {
    column = (((column - erased) % columns) + columns) % columns;
  }

  // ---- The line discipline. ----

  // The line being typed: the text the program will get, and the columns each character's echo
  // took, one byte a character (a line of millions of digits is typed as easily as a short one).
  let line = '';
  let widths = new Uint8Array(256);
  let characters = 0;
  let literalNext = false; // Ctrl-V came: the next character is typed as it is
  // What has been sent and not yet read. An empty piece sent is the end of the input (Ctrl-D on
  // an empty line).
  const sent = [];
  let reader = null; // the program's read, waiting for typing: { room, resolve }

  function send(bytes) {
    sent.push(bytes);
    giveToReader();
  }

  function giveToReader() {
    if (reader === null || sent.length === 0) {
      return;
    }
    const first = sent[0];
    const taken = first.subarray(0, reader.room);
    if (taken.length === first.length) {
      sent.shift();
    } else {
      sent[0] = first.subarray(taken.length);
    }
    const { resolve } = reader;
    reader = null;
    record.events.push({ read: taken.length });
    resolve(taken);
  }

  // Room in the widths for as many more characters.
  function makeRoom(count) {
    if (characters + count > widths.length) {
      const larger = new Uint8Array(Math.max(widths.length * 2, characters + count));
      larger.set(widths);
      widths = larger;
    }
  }

  function clearLine() {
    line = '';
    characters = 0;
    literalNext = false;
  }

  // A control character in caret notation, as echoctl shows it: ^A for 0x01, ^[ for ESC, ^? for DEL.
  const caret = (code) => `^${String.fromCharCode(code === 0x7f ? 0x3f : code + 0x40)}`;

  // Adds a character to the line and returns its echo: itself, a tab's blanks up to the next
  // multiple of 8, a control in caret notation, nothing for a C1 control (U+0080 to U+009F),
  // which a terminal would obey, and a replacement mark for a lone half of a surrogate pair.
  function typeIn(character, columns = terminal.cols) {
    const code = character.codePointAt(0);
    let echo;
    if (character === '\t') {
      const from = column >= columns ? 0 : column;
      echo = ' '.repeat(Math.max(1, Math.min(8 - (from % 8), columns - from)));
    } else if (code < 0x20 || code === 0x7f) {
      echo = caret(code);
    } else if (code >= 0x80 && code < 0xa0) {
      echo = '';
    } else if (code >= 0xd800 && code < 0xe000) {
      echo = '\ufffd';
    } else {
      echo = character;
    }
    makeRoom(1);
    const width = character === '\t' || code < 0xa0 ? echo.length : widthOf(echo);
    widths[characters++] = width;
    line += character;
    // A tab's blanks stay on their row; the two characters of a caret may wrap between them.
    if (width === 2 && code < 0x20) {
      advanceBy(1, columns);
      advanceBy(1, columns);
    } else {
      advanceBy(width, columns);
    }
    return echo;
  }

  // Takes the last character off the line and returns the echo that erases its columns, across
  // the start of a wrapped row too (the terminal wraps back, as a terminal with reverse
  // wraparound does). A combining mark has no column of its own: the character it joined is
  // written again without it.
  function eraseLast() {
    if (characters === 0) {
      return '';
    }
    const width = widths[--characters];
    const lastUnit = line.charCodeAt(line.length - 1);
    const pair =
      lastUnit >= 0xdc00 &&
      lastUnit < 0xe000 &&
      line.length > 1 &&
      (line.charCodeAt(line.length - 2) & 0xfc00) === 0xd800;
    line = line.slice(0, line.length - (pair ? 2 : 1));
    if (width === 0 && characters > 0 && widths[characters - 1] === 1) {
      const base = lastCharacter();
      if (base >= ' ' && base !== '\x7f' && !(base >= '\x80' && base < '\xa0')) {
        return `\b${base}`; // back one column, and forward one again
      }
    }
    if (width > 0) {
      backBy(width, terminal.cols);
    }
    return '\b \b'.repeat(width);
  }

  function lastCharacter() {
    return Array.from(line.slice(-2)).pop();
  }

  // Erases back to the start of the line (Ctrl-U) or of its last word (Ctrl-W), as Linux's
  // werase finds it: first whatever is not a letter, digit or underscore, then those.
  function eraseBack(word) {
    if (!word) {
      // The whole line at once, however long.
      let erased = 0;
      for (let i = 0; i < characters; i++) {
        erased += widths[i];
      }
      clearLine();
      backBy(erased, terminal.cols);
      return '\b \b'.repeat(erased);
    }
    let echo = '';
    let seen = false;
    while (characters > 0) {
      if (/^[A-Za-z0-9_]$/.test(lastCharacter())) {
        seen = true;
      } else if (seen) {
        break;
      }
      echo += eraseLast();
    }
    return echo;
  }

  // Types one character; returns its echo. Ends the run for Ctrl-C and Ctrl-\, as the signals
  // they send end a program at a terminal.
  function typeCharacter(character, columns) {
    if (literalNext) {
      // Its echo takes the place of Ctrl-V's mark, where the cursor stands.
      literalNext = false;
      return typeIn(character, columns);
    }
    switch (character) {
      case '\r': // Enter (icrnl makes it a line end)
      case '\n': {
        record.events.push({ enter: performance.now() });
        send(encoder.encode(`${line}\n`));
        clearLine();
        advance('\n');
        return '\r\n';
      }
      case '\x7f': // Backspace, and Ctrl-H, which some keyboards send for it
      case '\b':
        return eraseLast();
      case '\x15': // Ctrl-U kills the line
        return eraseBack(false);
      case '\x17': // Ctrl-W erases the last word
        return eraseBack(true);
      case '\x16': // Ctrl-V: the next character is typed as it is, its mark shown meanwhile
        literalNext = true;
        return '^\b';
      case '\x12': {
        // Ctrl-R shows the line again, on a line of its own
        const typed = line;
        clearLine();
        advance('^R\n');
        let echo = '^R\r\n';
        for (const each of typed) {
          echo += typeIn(each);
        }
        return echo;
      }
      case '\x04': // Ctrl-D sends what is typed so far; on an empty line, the end of the input
        send(encoder.encode(line));
        clearLine();
        return '';
      case '\x13': // Ctrl-S and Ctrl-Q stop and start the output at a terminal: taken, not typed
      case '\x11':
        return '';
      case '\x03': // Ctrl-C interrupts the program (SIGINT), Ctrl-\ quits it (SIGQUIT)
      case '\x1c':
        clearLine();
        sent.length = 0;
        return { echo: `${caret(character.charCodeAt(0))}\r\n`, status: character === '\x03' ? 130 : 131 };
      default:
        return typeIn(character, columns);
    }
  }

  // A run of characters of one column each that the discipline only types (printable ASCII, and
  // letters up to U+02FF), which a long paste is made of: typed at once, as one piece of the line
  // and of the echo, so that a line of millions of digits takes no more than its own size.
  const plainRun = /[\x20-\x7e\xa0-\u02ff]+/y;
  function typePlainRun(text, columns) {
    const count = text.length;
    makeRoom(count);
    widths.fill(1, characters, characters + count);
    characters += count;
    line += text;
    column = ((column + count - 1) % columns) + 1;
    return text;
  }

  // A piece of typing or a paste, echoed in one write. Lines typed ahead are sent as they come;
  // what comes after the program has ended is not typed.
  function typePiece(data) {
    let echo = '';
    const columns = terminal.cols;
    for (let at = 0; at < data.length; ) {
      if (!literalNext) {
        plainRun.lastIndex = at;
        const plain = plainRun.exec(data);
        if (plain !== null) {
          echo += typePlainRun(plain[0], columns);
          at += plain[0].length;
          continue;
        }
      }
      const character = String.fromCodePoint(data.codePointAt(at));
      at += character.length;
      const result = typeCharacter(character, columns);
      if (typeof result === 'string') {
        echo += result;
      } else {
        show(echo + result.echo);
        end(result.status);
        return;
      }
      if (run === null) {
        break;
      }
    }
    if (echo !== '') {
      show(echo);
    }
  }

  // Keys that type nothing at a terminal's prompt in the page: arrows, function and editing
  // keys, which would send escape sequences. Ctrl-C with a selection copies it, as in a
  // browser's other terminals; the browser then copies the selection.
  const silentKeys = /^(Arrow|Page|Home$|End$|Insert$|Delete$|F[0-9]+$)/;
  terminal.attachCustomKeyEventHandler((event) => {
    if (
      event.type === 'keydown' &&
      event.ctrlKey &&
      !event.altKey &&
      event.key.toLowerCase() === 'c' &&
      terminal.hasSelection()
    ) {
      return false;
    }
    return !silentKeys.test(event.key);
  });

  terminal.onData((data) => {
    if (run === null) {
      // Between runs, Enter starts the next one; nothing else is typed.
      if (data === '\r') {
        start();
      }
      return;
    }
    typePiece(data);
  });

  // Text that comes without a key (dictation, a keyboard's suggestion, a pasted word on a phone),
  // which xterm.js leaves alone in the screen reader's mode. A key's own text has been typed by
  // its key already.
  let keyDown = false;
  terminal.textarea.addEventListener('keydown', () => {
    keyDown = true;
  });
  terminal.textarea.addEventListener('keyup', () => {
    keyDown = false;
  });
  terminal.textarea.addEventListener('input', (event) => {
    if (event.inputType === 'insertText' && event.data && !event.isComposing && !keyDown && run !== null) {
      typePiece(event.data);
    }
  });

  // ---- The program's side, called by its platform file. ----

  // The clearing that empties the scrollback too (ESC [3J) is not obeyed: an earlier run stays
  // readable above the new one.
  // eslint-disable-next-line no-control-regex -- an escape sequence begins with ESC
  const eraseScrollback = /\x1b\[3J/g;
  function pageWrite(stream, bytes) {
    if (run === null) {
      return;
    }
    const text = run.decoders[stream].decode(bytes, { stream: true });
    const event = { stream, text };
    record.events.push(event);
    if (stream === 1) {
      record.written += text;
    }
    const shown = text.replace(eraseScrollback, '');
    advance(shown);
    // When it is on the screen, since the page began to load: what the page's timings measure.
    show(shown, (at) => {
      event.drawn = at;
    });
  }

  function pageRead(room) {
    return new Promise((resolve) => {
      reader = { room, resolve };
      giveToReader();
    });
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
    return rows.map((row) => row.slice(0, columns)).join('\r\n');
  }

  function end(status) {
    if (run === null) {
      return;
    }
    run = null;
    reader = null;
    record.statuses.push(status);
    const message = `\r\n\x1b[7m${wordWrapped(
      ` Programme terminé, code de retour ${status}. Appuyez sur Entrée pour recommencer. `,
      terminal.cols,
    )}\x1b[0m\r\n`;
    advance(message);
    show(message);
    restart.hidden = false;
    restart.focus();
  }

  function start() {
    restart.hidden = true;
    record.events = [];
    record.written = '';
    clearLine();
    sent.length = 0;
    reader = null;
    // Each run starts on a terminal reset to its first modes (a soft reset keeps what is on the
    // screen and in the scrollback), with reverse wraparound, so that Backspace goes back over
    // the start of a wrapped row as a terminal's line discipline does.
    show('\x1b[!p\x1b[?45h');
    const thisRun = { decoders: { 1: new TextDecoder(), 2: new TextDecoder() } };
    run = thisRun;
    terminal.focus();
    createAireRectangle({
      pageWrite: (stream, bytes) => {
        if (run === thisRun) {
          pageWrite(stream, bytes);
        }
      },
      pageRead: (room) => (run === thisRun ? pageRead(room) : new Promise(() => {})),
      onExit: (status) => {
        if (run === thisRun) {
          end(status);
        }
      },
      print: (text) => pageWrite(1, encoder.encode(`${text}\n`)),
      printErr: (text) => pageWrite(2, encoder.encode(`${text}\n`)),
    });
  }

  restart.addEventListener('click', start);
  window.aireRectangle = {
    terminal,
    record,
    running: () => run !== null,
    waiting: () => reader !== null && sent.length === 0,
    drawn: () => undrawn === 0,
  };
  start();
})();
