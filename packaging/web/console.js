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
    // As a terminal's window keeps its rows (xterm's 1024, xterm.js's 1000): a long paste's last
    // ones, drawn a frame's worth at a time, however fast the program answers.
    scrollback: 1000,
    // A clear pushes the screen into the scrollback, where a finished run stays readable.
    scrollOnEraseInDisplay: true,
    // The line with the cursor (a prompt and what is typed after it) rewraps at a new width.
    reflowCursorLine: true,
    // The font of the first screen, shown before the terminal came: the terminal draws over it
    // with no visible change.
    fontFamily: getComputedStyle(document.getElementById('early')).fontFamily,
    fontSize: 16,
  });
  lessMotion.addEventListener('change', () => {
    terminal.options.cursorBlink = !lessMotion.matches;
  });
  const fit = new FitAddon.FitAddon();
  terminal.loadAddon(fit);
  const screen = document.getElementById('terminal');
  terminal.open(screen);
  // The terminal's own live region would hand a screen reader the prompt and the line again at
  // each redraw and each edit of a phone's keyboard (no key ever empties it): it says nothing, and
  // the page's own (pageStart.speak) says each line once.
  const terminalLiveRegion = screen.querySelector('.live-region');
  terminalLiveRegion?.setAttribute('aria-live', 'off');
  terminalLiveRegion?.setAttribute('aria-hidden', 'true');
  function speak(text) {
    pageStart.speak(text);
    if (terminalLiveRegion?.firstChild) {
      terminalLiveRegion.textContent = '';
    }
  }
  fit.fit();
  // The terminal fills its box whenever the box changes: the window resized or turned, the button
  // shown or hidden below it, a font loaded.
  new ResizeObserver(() => fit.fit()).observe(screen);
  // An on-screen keyboard resizes the page where the browser follows the page's viewport
  // (interactive-widget=resizes-content); where it lays itself over the page instead (Safari's),
  // the page takes the height left visible above it, the instructions set aside meanwhile (the
  // page's styles, under keyboard-over), so that the terminal, and its prompt at its foot, stand
  // above the keyboard at any height. A pinch's zoom is left as it is.
  const visible = window.visualViewport;
  visible?.addEventListener('resize', () => {
    const over = Math.abs(visible.scale - 1) < 0.01 && window.innerHeight - visible.height >= 1;
    document.documentElement.classList.toggle('keyboard-over', over);
    document.documentElement.style.height = over ? `${visible.height}px` : '';
  });
  // A tap or a click anywhere on the terminal gives it the keyboard. On a touch screen the
  // on-screen keyboard comes up again even where the terminal kept the focus when it was put
  // away: the focus is given anew.
  screen.addEventListener('click', () => {
    if (!terminal.hasSelection()) {
      terminal.textarea.blur();
    }
    terminal.focus();
  });
  terminal.focus();

  const restart = document.getElementById('restart');

  // The terminal draws what it is given a moment later: whether it is drawing a write still (the
  // page gives it the next once it has drawn the last). A long write, and all that follows it
  // until the program waits for typing again, is drawn outside the screen reader's mode, whose
  // live region would otherwise grow with the text and be laid out again at each refresh; the
  // mode comes back once it is all drawn.
  let drawing = false;
  let readerModeOff = false;
  const longWrite = 4096;
  // While the terminal is drawing, what the page shows waits (JumpScroll). Once it has drawn it
  // all, what waits is given to it in one piece: at once where the program waits for typing (the
  // answer to a key is drawn without delay), else at the next frame, and there, as a terminal's
  // jump scroll does, what the line ends after it would push out of the scrollback before it could
  // be seen is left out: a paste of a million lines is drawn at the pace of the screen, not of its
  // lines.
  const toDraw = JumpScroll.newWaiting();
  // Flow control, as a terminal's: while more than `behind` characters wait, the program's reads
  // of what was typed ahead and the parts of a long paste wait until the terminal has drawn
  // enough of them (whenDrawnDown), so that what waits to be drawn stays bounded.
  const behind = 1 << 18;
  let afterDrawing = [];
  function whenDrawnDown(next) {
    if (toDraw.length <= behind) {
      next();
    } else {
      afterDrawing.push(next);
    }
  }
  // A turn of the page's own work (a part of a paste, the program's next slice), given as a
  // message to itself; but where no frame has been drawn for `frameDue` milliseconds, after the
  // next one: a browser may draw none while messages keep coming, and the page would stop.
  const frameDue = 32;
  let lastFrame = performance.now();
  let framesWatched = false;
  function watchFrames() {
    if (!framesWatched) {
      framesWatched = true;
      requestAnimationFrame(() => {
        framesWatched = false;
        lastFrame = performance.now();
      });
    }
  }
  function inTurn(port) {
    watchFrames();
    if (performance.now() - lastFrame > frameDue) {
      requestAnimationFrame(() => port.postMessage(null));
    } else {
      port.postMessage(null);
    }
  }
  // The rows the terminal keeps, and a screen more, as the line ends that push a row out of the
  // scrollback begin where the cursor is, maybe at the screen's top.
  const rowsKept = () => terminal.options.scrollback + 2 * terminal.rows;
  function show(text, drawn) {
    showPieces((kept) => JumpScroll.add(toDraw, text, drawn, kept));
  }
  // Pieces to write in turn (added by `adding`, given the rows the terminal keeps), each waiting as
  // a piece of its own, so that one left out is never joined to the others. Where the terminal
  // has nothing left to draw, they are written at once, shortened as the jump scroll shortens
  // them (the echo of a paste of many lines is one piece).
  function showPieces(adding) {
    const idle = !drawing && JumpScroll.isEmpty(toDraw);
    adding(rowsKept());
    if (idle) {
      writeWaiting();
    } else if (!drawing) {
      writeWaitingSoon();
    }
  }
  // The program waits for typing, with nothing typed ahead, or has ended.
  const programWaits = () =>
    run === null || (reader !== null && ReadQueue.isEmpty(queue) && typingLeft.length === 0);
  // What waits, written at the next frame (or a little later where the page is drawn no frame),
  // or at once where the program waits.
  let writeScheduled = false;
  function writeWaitingSoon() {
    if (programWaits()) {
      writeWaiting();
    } else if (!writeScheduled) {
      writeScheduled = true;
      requestAnimationFrame(writeWaiting);
      setTimeout(writeWaiting, 100);
    }
  }
  function writeWaiting() {
    writeScheduled = false;
    if (!drawing && !JumpScroll.isEmpty(toDraw)) {
      const { text, drawn } = JumpScroll.taken(toDraw);
      write(text, drawn);
    }
  }
  function write(text, drawn) {
    if (text.length > longWrite && !readerModeOff) {
      readerModeOff = true;
      record.readerModeOffs++;
      terminal.options.screenReaderMode = false;
    }
    drawing = true;
    terminal.write(text, () => {
      drawing = false;
      if (!JumpScroll.isEmpty(toDraw)) {
        writeWaitingSoon();
      }
      if (toDraw.length <= behind && afterDrawing.length > 0) {
        for (const next of afterDrawing.splice(0)) {
          next();
        }
      }
      if (!drawing) {
        redrawWhenDrawn();
        readerModeBack();
      }
      const at = performance.now();
      for (const each of drawn) {
        each(at);
      }
    });
  }
  function readerModeBack() {
    if (
      readerModeOff &&
      !drawing &&
      JumpScroll.isEmpty(unshown) &&
      JumpScroll.isEmpty(toDraw) &&
      programWaits()
    ) {
      readerModeOff = false;
      terminal.options.screenReaderMode = true;
    }
  }

  // The run of the program now shown, or none between runs.
  let run = null;
  // What the page did, for whoever tests it: the writes of the program, the lines sent to it and
  // the reads it waited for, in order, the exit statuses of the runs, how often the screen
  // reader's mode was put off for a long write, and how often the line was redrawn. Of the events
  // and of what was written, it keeps the last, as a terminal keeps the last of its rows (a paste
  // of a million lines would otherwise be kept whole): the last 4096 events, fewer where the last
  // of them hold 65536 characters of text, and the last 131072 bytes written at least, more than
  // any dialogue a test types, in a buffer reused (a write of plain ASCII is an event of where its
  // bytes are there, made text when asked for). `lines` counts the line ends the program wrote,
  // `writes` its writes on its output.
  const newEvents = () => newKept(4096, 65536);
  let events = newEvents();
  const writtenKept = 1 << 17;
  const newWritten = () => ({ bytes: new Uint8Array(2 * writtenKept), end: 0, before: 0 });
  let written = newWritten();
  // Its bytes from `from` to `to`, counted from the run's first, as text.
  const asciiText = new TextDecoder();
  const writtenText = (from, to) =>
    asciiText.decode(written.bytes.subarray(from - written.before, to - written.before));
  const record = {
    get events() {
      return keptItems(events).map((event) =>
        event.at === undefined ? event : { ...event, text: writtenText(event.at, event.at + event.length) },
      );
    },
    statuses: [],
    // What the program wrote, made text when asked for: from the start of a character, where its
    // first bytes are no longer kept.
    get written() {
      let start = 0;
      while (written.before > 0 && start < written.end && (written.bytes[start] & 0xc0) === 0x80) {
        start++;
      }
      return new TextDecoder().decode(written.bytes.subarray(start, written.end), { stream: true });
    },
    lines: 0,
    writes: 0,
    refused: 0,
    readerModeOffs: 0,
    redraws: 0,
  };
  // The last items of a record: no more than `count` of them, and no more than the last
  // `characters` of their text need (each item's `size`); those before are dropped now and then
  // in one go.
  function newKept(count, characters) {
    return { items: [], sizes: [], from: 0, total: 0, count, characters };
  }
  function keep(kept, item, size) {
    kept.items.push(item);
    kept.sizes.push(size);
    kept.total += size;
    while (
      kept.items.length - kept.from > kept.count ||
      kept.total - kept.sizes[kept.from] >= kept.characters
    ) {
      kept.total -= kept.sizes[kept.from++];
    }
    if (kept.from > kept.items.length / 2) {
      kept.items = kept.items.slice(kept.from);
      kept.sizes = kept.sizes.slice(kept.from);
      kept.from = 0;
    }
  }
  const keptItems = (kept) => kept.items.slice(kept.from);
  function recorded(event) {
    const sent = event.sent?.reduce((length, line) => length + (line?.length ?? 0), 0) ?? 0;
    keep(events, event, (event.text?.length ?? event.length ?? 0) + sent);
  }
  // The program's bytes on its output, added to those kept: where they would not fit, the last
  // `writtenKept` before them (or fewer, with them as many) are moved to the buffer's start.
  function keepWritten(bytes) {
    written.before += JumpScroll.appendBytes(written, bytes, () =>
      Math.max(0, written.end - Math.max(0, writtenKept - bytes.length)),
    );
  }
  // A request the page's policy refused would be one all the same.
  document.addEventListener('securitypolicyviolation', () => {
    record.refused++;
  });

  // ---- What is typed, from a keyboard of keys or from a phone's. ----

  // The columns a character takes, as the terminal itself counts them: its own table, so that the
  // line discipline and the screen cannot disagree.
  const unicode = terminal._core?.unicodeService;
  if (typeof unicode?.wcwidth !== 'function') {
    throw new Error("the terminal's widths of characters cannot be read: a version of xterm.js not made for");
  }
  const discipline = LineDiscipline.newLineDiscipline((code) => unicode.wcwidth(code), terminal.cols);

  // What has been sent and not yet read (ReadQueue), and the program's read, waiting for typing:
  // { room, resolve }.
  const queue = ReadQueue.newReadQueue();
  let reader = null;

  function send(texts) {
    ReadQueue.send(queue, texts);
    if (reader !== null) {
      sliceStart = performance.now();
    }
    giveToReader();
  }

  // The program's read, where it waits, gets what it has room for.
  function giveToReader() {
    if (reader === null) {
      return;
    }
    const taken = ReadQueue.take(queue, reader.room);
    if (taken === null) {
      return;
    }
    const { resolve } = reader;
    reader = null;
    recorded({ read: taken.length });
    resolve(taken);
  }

  // Whatever was typed, from any source, in order. A long piece (a paste of a million lines, or of
  // a line of millions of digits) is typed a part at a time, each part in a task of its own, so
  // that the page draws and takes keys between them and holds no more than a part's lines at
  // once; what is typed meanwhile comes after it. A part left when its run has ended (Ctrl-C, or
  // the program's own end) is not typed, as the rest of one piece typed at once would not be.
  const typingPart = 16384;
  const typingLeft = [];
  const typingTurns = new MessageChannel();
  typingTurns.port1.onmessage = () => {
    const part = typingLeft.shift();
    if (part.run === run) {
      typeIn(part.pasted ? KeyMaps.pastedData(part.data) : part.data);
    }
    if (typingLeft.length > 0) {
      whenDrawnDown(() => inTurn(typingTurns.port2));
    }
  };
  // A paste's text comes as the clipboard holds it: its line ends are made carriage returns, as
  // the terminal sends them, a part at a time as it is typed (the terminal would make them of the
  // whole at once, a long stop of the page for a paste of a million lines).
  function typeInParts(data, pasted = false) {
    if (run === null || (typingLeft.length === 0 && data.length <= typingPart)) {
      typeIn(pasted ? KeyMaps.pastedData(data) : data);
      return;
    }
    for (let at = 0; at < data.length; ) {
      let end = Math.min(at + typingPart, data.length);
      // Never half a surrogate pair, nor a carriage return apart from its line feed.
      if (
        end < data.length &&
        ((data.charCodeAt(end - 1) & 0xfc00) === 0xd800 || (data[end - 1] === '\r' && data[end] === '\n'))
      ) {
        end--;
      }
      typeInTurn(data.slice(at, end), pasted);
      at = end;
    }
  }

  // Keys kept from before the terminal was there, each typed in a task of its own, as they came:
  // the program answers a line sent before the next key is typed, as it would have then, so that
  // a key typed ahead is echoed after the prompt that the line before it brought.
  function typeInTurn(data, pasted = false) {
    if (typingLeft.length === 0) {
      typingTurns.port2.postMessage(null);
    }
    typingLeft.push({ run, data, pasted });
  }

  // One piece of typing: its echo drawn, its lines sent. What comes after the program has ended
  // is not typed.
  function typeIn(data) {
    if (run === null) {
      // Between runs, Enter starts the next one, and what comes after it is typed there; nothing
      // else is typed.
      const enter = /\r\n?|\n/.exec(data);
      if (enter !== null) {
        start();
        const after = data.slice(enter.index + enter[0].length);
        if (after !== '') {
          typeInParts(after);
        }
      }
      return;
    }
    // Until the program's first write (its clearing of the screen, which would erase an echo
    // drawn before it, and its first prompt), what is typed waits, then is typed after it.
    if (!run.hasWritten) {
      run.typedBeforeItsFirstWrite.push(data);
      return;
    }
    // Whatever types brings the prompt back into view, as a key does at a terminal: text that
    // comes by the text area's edits too.
    terminal.scrollToBottom();
    const result = LineDiscipline.typed(discipline, data);
    showWritten();
    if (result.sent.length > 0) {
      recorded({ enter: performance.now(), sent: result.sent });
      clearTextArea();
      for (const line of result.sent) {
        if (line !== null) {
          speak(line);
        }
      }
    }
    if (result.status !== null) {
      ReadQueue.clear(queue);
      show(result.echo);
      end(result.status);
      return;
    }
    if (result.echo !== '') {
      show(result.echo);
    }
    send(result.sent);
  }

  // Each key at the terminal, as KeyMaps says: scrolled by, left to the browser, typing nothing,
  // or the terminal's.
  terminal.attachCustomKeyEventHandler((event) => {
    const action = KeyMaps.terminalKeyAction(event, terminal.hasSelection());
    if (action === 'scroll-up' || action === 'scroll-down') {
      if (event.type === 'keydown') {
        terminal.scrollPages(action === 'scroll-up' ? -1 : 1);
      }
      event.preventDefault();
    }
    return action === 'terminal';
  });
  // Keys of a keyboard of keys come from the terminal; a paste is taken before it.
  terminal.onData((data) => {
    clearTextArea();
    typeInParts(data);
  });
  screen.addEventListener(
    'paste',
    (event) => {
      const text = event.clipboardData?.getData('text/plain');
      if (text) {
        event.preventDefault();
        event.stopPropagation();
        clearTextArea();
        typeInParts(text, true);
      }
    },
    true,
  );

  // A phone's keyboard, dictation and input methods send no keys that say what they type (a key
  // of code 229, if any): they edit the text area's text, and say so by its input events. The
  // page takes those itself, before the terminal, which would read them late, and types what the
  // edit changed (TextAreaEdits). A word being composed is typed as it grows, and one that the
  // keyboard reopens and replaces is erased and typed again; the text area keeps the line's text
  // for that, until a line is sent. What changes the text otherwise (the terminal empties it on a
  // blur; a browser may on a focus, an app switch or a tap) types nothing: the text is taken
  // again, then and before each edit.
  const area = terminal.textarea;
  area.setAttribute('autocomplete', 'off');
  area.setAttribute('autocorrect', 'off');
  area.setAttribute('autocapitalize', 'off');
  area.setAttribute('spellcheck', 'false');
  const areaCopy = TextAreaEdits.newTextAreaCopy();
  function clearTextArea() {
    if (area.value !== '') {
      area.value = '';
    }
    TextAreaEdits.retaken(areaCopy, '');
  }
  function areaEdited() {
    const data = TextAreaEdits.typedByEdit(areaCopy, area.value);
    if (data !== '') {
      typeInParts(data);
    }
  }
  // After the terminal's own handlers, which were added first.
  for (const type of ['blur', 'focus']) {
    area.addEventListener(type, () => TextAreaEdits.retaken(areaCopy, area.value));
  }
  const keyboard = document.getElementById('terminal');
  const takenFromTheTerminal = (event) => event.stopPropagation();
  for (const type of ['compositionstart', 'compositionupdate', 'compositionend']) {
    keyboard.addEventListener(type, takenFromTheTerminal, true);
  }
  // A key that the terminal types (its character, Enter, Backspace) would also edit the text
  // area after it, where the terminal leaves that to the browser for a screen reader: that edit
  // is refused, as the key has been typed. A key of code 229 is a phone's or an input method's,
  // which says nothing of what it types: the edit that follows says it.
  keyboard.addEventListener(
    'keydown',
    (event) => {
      if (event.keyCode === 229 || event.isComposing) {
        event.stopPropagation();
      } else if (event.key === 'Enter' || event.key === 'Backspace') {
        event.preventDefault();
      }
    },
    true,
  );
  keyboard.addEventListener(
    'keypress',
    (event) => {
      if (event.charCode !== 0 && !event.ctrlKey && !event.metaKey) {
        event.preventDefault();
      }
    },
    true,
  );
  // Enter and Backspace that come as edits with no text: a line break, an erase with nothing
  // left in the text area to erase.
  keyboard.addEventListener(
    'beforeinput',
    (event) => {
      event.stopPropagation();
      TextAreaEdits.retaken(areaCopy, area.value);
      if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        event.preventDefault();
        typeInParts('\r');
      } else if (event.inputType === 'deleteContentBackward' && area.selectionEnd === 0) {
        event.preventDefault();
        typeInParts('\x7f');
      }
    },
    true,
  );
  keyboard.addEventListener(
    'input',
    (event) => {
      event.stopPropagation();
      areaEdited();
    },
    true,
  );

  // ---- Scrolling back, by a finger's swipe. ----

  // A vertical drag of a finger over the terminal scrolls it a row for each row's height.
  let touchedAt = null;
  let dragged = 0;
  keyboard.addEventListener(
    'touchstart',
    (event) => {
      touchedAt = event.touches.length === 1 ? event.touches[0].clientY : null;
      dragged = 0;
    },
    { passive: true },
  );
  keyboard.addEventListener(
    'touchmove',
    (event) => {
      if (touchedAt === null) {
        return;
      }
      const y = event.touches[0].clientY;
      const rowHeight = keyboard.clientHeight / terminal.rows;
      dragged += touchedAt - y;
      touchedAt = y;
      const rows = Math.trunc(dragged / rowHeight);
      if (rows !== 0) {
        dragged -= rows * rowHeight;
        terminal.scrollLines(rows);
      }
      event.preventDefault();
    },
    { passive: false },
  );
  keyboard.addEventListener('touchend', () => {
    touchedAt = null;
  });

  // ---- Through a resize. ----

  // The terminal rewraps its rows at a new width but leaves the cursor where it falls: once all
  // that was written before is drawn, and before anything more is, the prompt and the line are
  // written again where they now stand.
  // A change of height alone (a phone's keyboard that resizes the page) rewraps nothing and
  // redraws nothing.
  let resizedTo = null;
  let columnsDrawn = terminal.cols;
  terminal.onResize(({ cols }) => {
    if (cols === columnsDrawn) {
      return;
    }
    columnsDrawn = cols;
    resizedTo = cols;
    redrawWhenDrawn();
  });
  function redrawWhenDrawn() {
    if (resizedTo === null || drawing) {
      return;
    }
    const redrawn = LineDiscipline.redrawnAfterResize(discipline, terminal.buffer.active, resizedTo);
    resizedTo = null;
    if (run !== null && redrawn !== null) {
      record.redraws++;
      show(redrawn);
    }
  }

  // ---- The program's side, called by its platform file. ----

  // The clearing that empties the scrollback too (ESC [3J) is not obeyed: an earlier run stays
  // readable above the new one.
  // eslint-disable-next-line no-control-regex -- an escape sequence begins with ESC
  const eraseScrollback = /\x1b\[3J/g;
  // The program's writes not yet given to the terminal (a waiting of their own, which leaves out
  // what the line ends after it would push out of the terminal's rows), and their records: given
  // together when the program waits, or lets the page have its turn, or before an echo.
  const unshown = JumpScroll.newWaiting();
  let unshownEvents = [];
  const streaming = { stream: true };
  // Where the bytes of a write are plain ASCII, as the program's texts and numbers are, they are
  // not made text (a paste of a million lines is answered with tens of megabytes of them, nearly
  // all left out): the record keeps where they are, the line discipline is given their last row
  // and the screen reader their last lines. Other writes (a sequence, a character of more than a
  // byte, or what follows a character cut between two writes) are made text as they come.
  function pageWrite(stream, bytes, spokenAlready = false) {
    if (run === null) {
      return;
    }
    let event;
    let shown;
    if (stream === 1 && !run.cutCharacter && run.hasWritten && JumpScroll.isPlainAscii(bytes)) {
      event = { stream, at: written.before + written.end, length: bytes.length };
      const lastRow = Math.max(bytes.lastIndexOf(10), bytes.lastIndexOf(13));
      LineDiscipline.written(
        discipline,
        `${lastRow >= 0 ? '\n' : ''}${asciiText.decode(bytes.subarray(lastRow + 1))}`,
      );
      shown = bytes;
    } else {
      const text = run.decoders[stream].decode(bytes, streaming);
      event = { stream, text };
      shown = text.includes('\x1b[3J') ? text.replace(eraseScrollback, '') : text;
      LineDiscipline.written(discipline, shown);
      if (stream === 1) {
        run.cutCharacter = endsInsideACharacter(bytes);
      }
    }
    recorded(event);
    if (stream === 1) {
      record.writes++;
      record.lines += JumpScroll.lineEndsIn(bytes);
      keepWritten(bytes);
    }
    if (!spokenAlready) {
      speak(event.text ?? bytes);
    }
    JumpScroll.add(unshown, shown, undefined, rowsKept());
    unshownEvents.push(event);
    if (!run.hasWritten) {
      run.hasWritten = true;
      for (const data of run.typedBeforeItsFirstWrite.splice(0)) {
        typeInParts(data);
      }
    }
    return event;
  }
  // Whether UTF-8 bytes end with a character not yet whole: a lead byte with fewer of its
  // continuation bytes after it than it announces.
  function endsInsideACharacter(bytes) {
    for (let back = 1; back <= Math.min(4, bytes.length); back++) {
      const byte = bytes[bytes.length - back];
      if ((byte & 0xc0) !== 0x80) {
        const length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
        return back < length;
      }
    }
    return false;
  }

  function showWritten() {
    if (JumpScroll.isEmpty(unshown)) {
      return;
    }
    const events = unshownEvents;
    // When it is on the screen, since the page began to load: what the page's timings measure.
    showPieces((kept) =>
      JumpScroll.addWaiting(
        toDraw,
        unshown,
        (at) => {
          for (const event of events) {
            event.drawn ??= at;
          }
        },
        kept,
      ),
    );
    unshownEvents = [];
  }

  // A read is answered at once from what was typed ahead; but after a few milliseconds of that
  // the page has its turn (it draws, takes keys) before the program goes on, so that a paste of
  // a million lines never stops the page.
  // (A message to itself gives the page its turn without the wait that a timer set again and
  // again would be made to take.)
  let sliceStart = 0;
  const slice = 10;
  const turns = new MessageChannel();
  turns.port1.onmessage = () => {
    sliceStart = performance.now();
    giveToReader();
  };
  function pageRead(room) {
    return new Promise((resolve) => {
      reader = { room, resolve };
      if (ReadQueue.isEmpty(queue)) {
        showWritten();
      } else if (performance.now() - sliceStart > slice || toDraw.length > behind) {
        showWritten();
        whenDrawnDown(() => inTurn(turns.port2));
      } else {
        giveToReader();
      }
    });
  }

  function end(status) {
    if (run === null) {
      return;
    }
    showWritten();
    run = null;
    reader = null;
    record.statuses.push(status);
    const message = PageTexts.endLine(status, terminal.cols);
    LineDiscipline.written(discipline, message);
    show(message);
    speak(PageTexts.endText(status));
    restart.hidden = false;
    restart.focus();
  }

  // A run begins on a terminal reset to its first modes (a soft reset keeps what is on the
  // screen and in the scrollback), with reverse wraparound, so that Backspace goes back over the
  // start of a wrapped row as a terminal's line discipline does. Returns the program's side of
  // the page for this run.
  function begin() {
    restart.hidden = true;
    events = newEvents();
    written = newWritten();
    record.lines = 0;
    record.writes = 0;
    LineDiscipline.restarted(discipline);
    ReadQueue.clear(queue);
    clearTextArea();
    reader = null;
    show('\x1b[!p\x1b[?45h');
    const thisRun = {
      decoders: { 1: new TextDecoder(), 2: new TextDecoder() },
      hasWritten: false,
      typedBeforeItsFirstWrite: [],
    };
    run = thisRun;
    terminal.focus();
    return {
      pageWrite: (stream, bytes) => {
        if (run === thisRun) {
          pageWrite(stream, bytes);
        }
      },
      pageRead: (room) => (run === thisRun ? pageRead(room) : new Promise(() => {})),
      pageHasTypedAhead: () => run === thisRun && !ReadQueue.isEmpty(queue),
      onExit: (status) => {
        if (run === thisRun) {
          end(status);
        }
      },
    };
  }

  // A new run, with the program compiled when the page began.
  function start() {
    createAireRectangle({
      instantiateWasm: pageStart.instantiateWasm,
      ...begin(),
      print: (text) => pageWrite(1, encoder.encode(`${text}\n`)),
      printErr: (text) => pageWrite(2, encoder.encode(`${text}\n`)),
    });
  }

  // The first run, begun before the terminal was there: what it wrote is written again on the
  // terminal (its times on the screen kept), its waiting read is served from here on, and what
  // was typed meanwhile is typed now, in order. The text shown until then leaves once the
  // terminal has drawn it all, in the same frame.
  function takeOverFirstRun() {
    const side = begin();
    const first = pageStart.takeOver();
    // The first run's program makes its calls here from now on.
    if (first.module !== null) {
      const { pageWrite: write, pageRead: read, pageHasTypedAhead, onExit } = side;
      Object.assign(first.module, { pageWrite: write, pageRead: read, pageHasTypedAhead, onExit });
    }
    // Keys typed where nothing on the page has the focus, as the page's start gives them.
    document.addEventListener('aire-rectangle-typed', (event) => {
      terminal.focus();
      typeInParts(event.detail);
    });
    // Their lines were spoken as they came.
    for (const write of first.writes) {
      const event = pageWrite(write.stream, write.bytes, true);
      if (event !== undefined) {
        event.drawn = write.drawn;
      }
    }
    if (first.status !== null) {
      side.onExit(first.status);
    } else if (first.read !== null) {
      side.pageRead(first.read.room).then(first.read.resolve);
    }
    for (const data of first.typed) {
      typeInTurn(data);
    }
    record.typedBeforeTerminal = first.typed.length;
    record.terminalReady = performance.now();
    showWritten();
    show('', () => requestAnimationFrame(() => document.getElementById('early').remove()));
  }

  // A run that the WebAssembly stops (an access out of its memory, say) would leave the page
  // waiting for nothing: it ends, as a program that a segmentation fault ends, with status 139.
  const stopped = (error) => {
    if (error instanceof WebAssembly.RuntimeError && run !== null) {
      ReadQueue.clear(queue);
      end(139);
    }
  };
  window.addEventListener('error', (event) => stopped(event.error));
  window.addEventListener('unhandledrejection', (event) => stopped(event.reason));

  restart.addEventListener('click', start);
  window.aireRectangle = {
    terminal,
    record,
    running: () => run !== null,
    waiting: () => reader !== null && ReadQueue.isEmpty(queue) && typingLeft.length === 0,
    drawn: () => !drawing && JumpScroll.isEmpty(unshown) && JumpScroll.isEmpty(toDraw),
    // How much of what the page showed was left out by the jump scroll, in characters.
    skipped: () => toDraw.skipped + unshown.skipped,
  };
  takeOverFirstRun();
})();
