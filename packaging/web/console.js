// The web edition's console: a terminal in the page, a line discipline that behaves as a
// terminal's in canonical mode, and runs of the program one after another, each a fresh instance.
'use strict';
(() => {
  const encoder = new TextEncoder();
  const terminal = new Terminal({
    convertEol: true, // a line end moves to the start of the next line, as a terminal's onlcr does
    screenReaderMode: true,
    cursorBlink: true,
    scrollback: 5000,
    fontFamily: 'ui-monospace, Menlo, Consolas, "DejaVu Sans Mono", monospace',
    fontSize: 16,
  });
  const fit = new FitAddon.FitAddon();
  terminal.loadAddon(fit);
  const screen = document.getElementById('terminal');
  terminal.open(screen);
  fit.fit();
  window.addEventListener('resize', () => fit.fit());
  // A tap or a click anywhere on the terminal gives it the keyboard (on a touch screen, the
  // on-screen one).
  screen.addEventListener('click', () => terminal.focus());
  terminal.focus();

  const restart = document.getElementById('restart');

  // The terminal draws what it is given a moment later: how much it has still to draw.
  let undrawn = 0;
  function show(text, drawn) {
    undrawn++;
    terminal.write(text, () => {
      undrawn--;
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
  document.addEventListener('securitypolicyviolation', () => { record.refused++; });

  // The line discipline: the line being typed, and what has been sent and not yet read. An
  // empty piece sent is the end of the input (Ctrl-D on an empty line).
  let line = '';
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

  function typeCharacter(character) {
    switch (character) {
      case '\r': // Enter
        record.events.push({ enter: performance.now() });
        show('\r\n');
        send(encoder.encode(line + '\n'));
        line = '';
        break;
      case '\x7f': // Backspace erases one character, a letter beyond ASCII as any other
      case '\b':
        if (line.length > 0) {
          line = Array.from(line).slice(0, -1).join('');
          show('\b \b');
        }
        break;
      case '\x04': // Ctrl-D sends what is typed so far; on an empty line, the end of the input
        send(encoder.encode(line));
        line = '';
        break;
      case '\x03': // Ctrl-C ends the program, as an interrupt does
        show('^C\r\n');
        line = '';
        sent.length = 0;
        end(130);
        break;
      default:
        if (character >= ' ' || character === '\t') {
          line += character;
          show(character);
        }
    }
  }

  terminal.onData((data) => {
    if (run === null) {
      if (data === '\r') {
        start();
      }
      return;
    }
    // A key that sends an escape sequence (an arrow, a function key) types nothing.
    if (data.startsWith('\x1b')) {
      return;
    }
    // A paste comes as one piece, its line ends as Enter: its lines are typed ahead.
    for (const character of data) {
      if (run === null) {
        break;
      }
      typeCharacter(character);
    }
  });

  // The program's side, called by its platform file.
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
    // When it is on the screen, since the page began to load: what the page's timings measure.
    show(text, (at) => { event.drawn = at; });
  }

  function pageRead(room) {
    return new Promise((resolve) => {
      reader = { room, resolve };
      giveToReader();
    });
  }

  function end(status) {
    if (run === null) {
      return;
    }
    run = null;
    reader = null;
    record.statuses.push(status);
    show('\r\n\x1b[7m Programme terminé, code de retour ' + status +
      '. Appuyez sur Entrée pour recommencer. \x1b[0m\r\n');
    restart.hidden = false;
    restart.focus();
  }

  function start() {
    restart.hidden = true;
    record.events = [];
    record.written = '';
    line = '';
    sent.length = 0;
    reader = null;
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
      print: (text) => pageWrite(1, encoder.encode(text + '\n')),
      printErr: (text) => pageWrite(2, encoder.encode(text + '\n')),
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
