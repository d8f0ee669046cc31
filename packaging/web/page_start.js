// The page's first moments. Its markup already shows the program's first screen (the build wrote
// it there from the program's own first write); this script, in the page's head, takes the keys
// from the start, before that screen is even drawn. The program's script, a block of data further
// down, is run once that screen has been painted: it starts the first run (startFirstRun), which
// writes that screen again in plain text in the terminal's place where it differs; the terminal
// (a much larger script, kept as a block of data too) is started after the frame that draws the
// program's first write and takes the running program over: what it wrote, its read waiting, and
// whatever was typed meanwhile.
'use strict';
// eslint-disable-next-line no-unused-vars -- the program's script and the page's console use it
const pageStart = (() => {
  // A block of data further down the page, in a promise of its bytes: base64 of what the build
  // compressed (Inflate).
  function blockBytes(block) {
    const base64 = document.getElementById(block).textContent.trim();
    const bytes =
      typeof Uint8Array.fromBase64 === 'function' ? Uint8Array.fromBase64(base64) : decoded(base64);
    return Inflate.decompressed(bytes);
  }
  // The program's WebAssembly, from its block, compiled once for every run: a restart compiles
  // nothing.
  let compiled = null;
  function compileProgram() {
    compiled = blockBytes('program-code').then((bytes) => WebAssembly.compile(bytes));
  }
  // Where the engine has no decoder of its own for base64 into bytes: atob's text, a byte a
  // character, copied in one plain loop.
  function decoded(text) {
    const binary = atob(text);
    const result = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) {
      result[i] = binary.charCodeAt(i);
    }
    return result;
  }
  function instantiateWasm(imports, receiveInstance) {
    compiled
      .then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receiveInstance(instance));
    return {};
  }

  // What a screen reader is told, for the whole page: each line of the text given, once, as it
  // comes (the program's lines, the lines typed once they are sent, the end of a run), in a live
  // region that keeps the last few, not the terminal's own, which is given the whole screen again
  // at each redraw and each edit of a phone's keyboard. The texts given are made lines once a
  // frame, the last few of them: of a paste of a million lines, no reader could be told more, and
  // no write is cut into lines for nothing.
  // The program's bytes of ASCII are given too, a write at a time: their last lines wait in one
  // buffer reused (PageTexts' ASCII tail), made text once, when a text comes after them or at the
  // frame.
  const spokenKept = 20;
  const unspoken = [];
  const asciiTail = PageTexts.newAsciiTail(2 * spokenKept);
  const utf8 = new TextDecoder();
  function speak(text) {
    if (unspoken.length === 0 && asciiTail.length === 0) {
      requestAnimationFrame(spokenNow);
    }
    if (typeof text !== 'string') {
      PageTexts.addToAsciiTail(asciiTail, text);
      return;
    }
    asciiTailMadeText();
    unspoken.push(text);
    if (unspoken.length > 2 * spokenKept) {
      unspoken.splice(0, unspoken.length - spokenKept);
    }
  }
  function asciiTailMadeText() {
    if (asciiTail.length > 0) {
      unspoken.push(utf8.decode(PageTexts.asciiTailBytes(asciiTail)));
      PageTexts.clearAsciiTail(asciiTail);
    }
  }
  function spokenNow() {
    asciiTailMadeText();
    const texts = unspoken.splice(0);
    const lines = [];
    for (let i = texts.length - 1; i >= 0 && lines.length < spokenKept; i--) {
      lines.unshift(...PageTexts.spokenLines(PageTexts.lastLinesOf(texts[i], 2 * spokenKept)));
    }
    const spoken = document.getElementById('spoken');
    for (const line of lines.slice(-spokenKept)) {
      const said = document.createElement('p');
      said.textContent = line;
      spoken.append(said);
    }
    while (spoken.childElementCount > spokenKept) {
      spoken.firstElementChild.remove();
    }
  }

  // The first run, until the console takes it: its writes, kept and shown in plain text, its
  // read that waits, its exit status, the keys typed meanwhile, and its Module (the program's
  // side of the page, which the console takes over: the program looks each call up there when it
  // makes it, so this script never calls the console).
  const first = { writes: [], read: null, status: null, typed: [], module: null, taken: false };
  // The program's first screen is in the markup already, as the build wrote it from the
  // program's own first write: that write is shown there, and is written again only where it
  // differs (the clearing at the start leaves an empty screen, which the box is already).
  let early = null;
  let built = '';
  let firstShown = false;
  const decoder = new TextDecoder();
  function shownEarly(stream, bytes) {
    if (early === null) {
      early = document.getElementById('early');
      built = early.textContent;
    }
    const text = decoder.decode(bytes, { stream: true });
    const shown = PageTexts.withoutSequences(text);
    if (firstShown) {
      early.textContent += shown;
    } else if (shown !== built) {
      early.textContent = shown;
    }
    firstShown = true;
    speak(text);
    // Kept for the terminal, which writes it again: a copy, as the program's bytes are a view of
    // its memory, valid during its call only.
    const write = { stream, bytes: bytes.slice(), drawn: undefined };
    requestAnimationFrame((at) => {
      write.drawn = at;
    });
    return write;
  }
  const encoder = new TextEncoder();
  // The first run, started by the program's script once it has run, the program's block of data
  // before it.
  function startFirstRun() {
    compileProgram();
    first.module = {
      instantiateWasm,
      pageWrite: (stream, written) => {
        first.writes.push(shownEarly(stream, written));
        terminalAfterThisFrame();
      },
      pageHasTypedAhead: () => false,
      pageRead: (room) =>
        new Promise((resolve) => {
          first.read = { room, resolve };
          terminalAfterThisFrame();
        }),
      onExit: (status) => {
        first.status = status;
        terminalAfterThisFrame();
      },
      // Emscripten keeps these two as they are first given: they look the Module's pageWrite up.
      print: (text) => first.module.pageWrite(1, encoder.encode(`${text}\n`)),
      printErr: (text) => first.module.pageWrite(2, encoder.encode(`${text}\n`)),
    };
    createAireRectangle(first.module);
  }

  // Keys typed while nothing on the page has the focus: before the terminal is there, kept as the
  // terminal would send them (KeyMaps), for the console to type in order once it has taken over;
  // after, the terminal's, given as the page's event "aire-rectangle-typed" (a key on its way
  // while the terminal was starting may come to the page itself). Not where the page's own text
  // has been chosen (a click or a tap on it, or some of it selected): there the browser's keys are
  // the browser's (Ctrl+C copies, Ctrl+F searches).
  let pageTextChosen = false;
  document.addEventListener(
    'pointerdown',
    (event) => {
      pageTextChosen = !document.getElementById('terminal').contains(event.target);
    },
    true,
  );
  window.addEventListener('keydown', (event) => {
    const nowhere = [window, document, document.documentElement, document.body].includes(event.target);
    const selected = !(document.getSelection()?.isCollapsed ?? true);
    const data = nowhere && !pageTextChosen && !selected ? KeyMaps.keyData(event) : null;
    if (data === null) {
      return;
    }
    event.preventDefault();
    if (first.taken) {
      document.dispatchEvent(new CustomEvent('aire-rectangle-typed', { detail: data }));
    } else {
      first.typed.push(data);
    }
  });
  window.addEventListener('paste', (event) => {
    if (!first.taken) {
      event.preventDefault();
      first.typed.push(KeyMaps.pastedData(event.clipboardData.getData('text/plain')));
    }
  });

  // A script kept as a block further down the page, run once, after the next frame
  // drawn once the page has been parsed (or a little later where the page is drawn no frame: a
  // browser may draw none for a page out of sight). The block is read whole only once the page has
  // been parsed: over a slow network, or on a busy machine, the parser may still be inside it, and
  // a part of it would not be the script the policy allows.
  // Blocks named in `madeMeanwhile` are made whole then too, to be run later.
  const wholeBlocks = new Map();
  function madeWhole(block) {
    if (!wholeBlocks.has(block)) {
      wholeBlocks.set(block, blockBytes(block));
    }
    return wholeBlocks.get(block);
  }
  function runAfterThisFrame(block, madeMeanwhile = []) {
    let ran = false;
    const run = () => {
      if (!ran) {
        ran = true;
        madeWhole(block).then((bytes) => {
          const script = document.createElement('script');
          script.textContent = utf8.decode(bytes);
          document.body.append(script);
        });
        madeMeanwhile.forEach(madeWhole);
      }
    };
    const afterThisFrame = () => {
      requestAnimationFrame(() => setTimeout(run));
      setTimeout(run, 250);
    };
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', afterThisFrame, { once: true });
    } else {
      afterThisFrame();
    }
  }
  // The program's script after the first paint, which shows its first screen from the markup:
  // neither the parser nor the engine's first frame waits for its run; the terminal's, which it
  // starts, is made whole meanwhile.
  runAfterThisFrame('program-script', ['terminal-code']);
  // The terminal's script, once the first prompt (or the end) has been drawn.
  let terminalStarted = false;
  function terminalAfterThisFrame() {
    if (!terminalStarted) {
      terminalStarted = true;
      runAfterThisFrame('terminal-code');
    }
  }
  // Where the program shows nothing at all, the terminal comes all the same.
  setTimeout(terminalAfterThisFrame, 1000);

  return {
    startFirstRun,
    instantiateWasm,
    speak,
    // The console takes the first run over: it gets what was kept, and the run's Module, whose
    // calls it answers from now on.
    takeOver() {
      first.taken = true;
      return first;
    },
  };
})();
