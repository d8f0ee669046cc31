// The web edition's page laid out and given long input, in Chromium, Firefox or WebKit:
//   node tests/web_layout_test.mjs ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES
// GROUP: layout (the button, a resize, inserted text, a copy), long_line (long lines and long
// pastes, read whole and answered in time).
// Prints one line a check and "N passed, M failed"; exits 1 on any failure, 2 on a group it does not
// hold.
import {
  sleep,
  heightPrompt,
  notANumber,
  resultLine,
  screenText,
  viewportText,
  pageState,
  settled,
  waitingOrEnded,
  freshPage,
  check,
  json,
  typeDialogue,
  pastedLinesTime,
  runGroups,
} from './support/web_page.mjs';

async function layout(browser) {
  // The button, shown when a run ends, is whole and clear of the terminal, at a desktop's sizes.
  for (const [width, height] of [
    [1280, 720],
    [1920, 1080],
    [375, 667],
  ]) {
    await browser.resize(width, height);
    await freshPage(browser);
    await browser.press('Ctrl-D');
    await settled(browser, (s) => !s.running);
    await sleep(300);
    const boxes = await browser.evaluate(() => {
      const box = (element) => element.getBoundingClientRect().toJSON();
      return {
        button: box(document.getElementById('restart')),
        terminal: box(document.querySelector('#terminal .xterm-screen')),
        height: window.innerHeight,
      };
    });
    check(
      `at ${width}x${height} the button is below the terminal and on the screen`,
      boxes.button.top >= boxes.terminal.bottom && boxes.button.bottom <= boxes.height,
      json(boxes),
    );
    // Where its top edge is, a click reaches it.
    const reached = await browser.evaluate(() => {
      const button = document.getElementById('restart');
      const { left, top, width } = button.getBoundingClientRect();
      return document.elementFromPoint(left + width / 2, top + 1) === button;
    });
    check(`at ${width}x${height} a click on the button's top edge reaches it`, reached);
  }

  // A prompt rewraps when the terminal gets narrower, and again when it gets wider, as tmux does.
  await browser.resize(1280, 800);
  await freshPage(browser);
  await browser.type('4\n');
  await settled(browser, waitingOrEnded);
  await browser.type('2.7');
  await sleep(100);
  const resized = async (columns) => {
    await browser.evaluate(
      (c) => window.aireRectangle.terminal.resize(c, window.aireRectangle.terminal.rows),
      columns,
    );
    await sleep(200);
    return (await browser.evaluate(viewportText)).join('\n');
  };
  const narrow = await resized(20);
  check(
    'narrowed, the prompt and the typing rewrap whole',
    narrow.replace(/\n/g, '').includes(`${heightPrompt}2.7`),
    json(narrow),
  );
  const wide = await resized(80);
  check(
    'widened again, the prompt is whole on its row',
    wide.split('\n').includes(`${heightPrompt}2.7`),
    json(wide),
  );
  await browser.type('5\n');
  let state = await settled(browser, waitingOrEnded);
  check(
    'typing goes on where the line ends after the resizes',
    state.written.includes('est de: 11\n'),
    json(state.written),
  );

  // Text inserted without a key reaches the program.
  await freshPage(browser);
  await browser.insertText('12');
  await sleep(100);
  await browser.type('\n3\nn\n');
  state = await settled(browser, (s) => !s.running);
  check(
    'text inserted without a key reaches the program and the screen',
    state.written.includes('est de: 36\n') &&
      (await browser.evaluate(screenText)).includes('rectangle : 12\n'),
    json(state.written),
  );

  // Ctrl-C with a selection copies it, and the program goes on; without one, it stops it.
  await freshPage(browser);
  await browser.evaluate(() => {
    window.aireRectangle.copied = 0;
    document.addEventListener('copy', () => {
      window.aireRectangle.copied++;
    });
    window.aireRectangle.terminal.selectAll();
  });
  await browser.press('Ctrl-C');
  await sleep(200);
  state = await browser.evaluate(pageState);
  const copied = await browser.evaluate(() => window.aireRectangle.copied);
  check(
    'Ctrl-C with a selection copies it and leaves the program running',
    state.running && copied === 1,
    `running ${state.running}, ${copied} copies`,
  );
}

async function longLine(browser) {
  await freshPage(browser);
  const started = Date.now();
  await browser.evaluate(() => window.aireRectangle.terminal.paste(`${'1'.repeat(1000000)}\n2\n3\nn\n`));
  const state = await settled(browser, (s) => !s.running, 120);
  check(
    'a line of 10^6 digits is read to the end, not a number, in bounded memory',
    state.statuses[0] === 1 &&
      state.written.includes(`${notANumber}\n`) &&
      state.written.includes('est de: 6\n'),
    `status ${json(state.statuses)}`,
  );
  check('and in less than 120 s', Date.now() - started < 120000, `${Date.now() - started} ms`);
  // Echoed in one write: the answer is on the screen within seconds of the paste, not minutes.
  const answered = state.events.find((event) => event.text !== undefined && event.text.includes('est de:'));
  const pasted = state.events.find((event) => event.enter !== undefined);
  check(
    'the answer to a pasted line of 10^6 digits is on the screen within 5 s of the paste',
    answered.drawn - pasted.enter < 5000,
    `${(answered.drawn - pasted.enter).toFixed(0)} ms`,
  );
  // Three long lines queued apart, each longer than a read's room, read in order: a read given
  // more than its room would write past the program's buffer.
  await freshPage(browser);
  await browser.evaluate(() => {
    const { terminal } = window.aireRectangle;
    terminal.paste(`${'0'.repeat(4999)}2\n`);
    terminal.paste(`${'0'.repeat(4999)}3\n`);
    terminal.paste(`${'0'.repeat(4999)}0\n`);
    terminal.paste('n\n');
  });
  const queued = await settled(browser, (s) => !s.running, 120);
  check(
    'three long lines queued apart are read whole, in order',
    json(queued.statuses) === json([1]) &&
      queued.written.includes(resultLine(6)) &&
      queued.written.includes(`${notANumber}\n`) === false,
    json({ statuses: queued.statuses, written: queued.written.slice(-300) }),
  );
  // Erased inside a long paste: Backspace takes its last digits, the program gets the rest.
  await freshPage(browser);
  await browser.evaluate(() => window.aireRectangle.terminal.paste(`${'0'.repeat(3000)}7`));
  await browser.press('Backspace');
  await browser.type('5\n2\nn\n');
  const erased = await settled(browser, (s) => !s.running, 120);
  check(
    'Backspace at the end of a long paste erases its last digit, and only it',
    erased.written.includes(resultLine(10)),
    erased.written.slice(-200),
  );
  // A paste of 10^5 lines, a calculation each three: all answered within 5 s (a queue shifted
  // line by line, or a line sent at a time, takes longer).
  const lines = 100002;
  const millis = await pastedLinesTime(browser, lines);
  check(`a paste of ${lines} lines answered within 5 s`, millis !== null && millis < 5000, `${millis} ms`);
  // Answered in writes of many lines, not in one a prompt: lines typed ahead wait in the program's
  // own input too, once it has read them from the page.
  const output = await browser.evaluate(() => ({
    writes: window.aireRectangle.record.writes,
    lines: window.aireRectangle.record.lines,
  }));
  check(
    `the paste of ${lines} lines answered in writes of many lines each`,
    output.writes > 0 && output.writes * 16 < output.lines,
    json(output),
  );
  // Drawn outside the screen reader's mode, which is back once all is drawn; a dialogue of short
  // lines never leaves it.
  const mode = await browser.evaluate(() => ({
    offs: window.aireRectangle.record.readerModeOffs,
    on: window.aireRectangle.terminal.options.screenReaderMode,
  }));
  check(
    "the long paste drawn outside the screen reader's mode, the mode back after it",
    mode.offs >= 1 && mode.on,
    json(mode),
  );
  await freshPage(browser);
  await typeDialogue(browser, '2.5\n4\no\n3\n3\nn\n');
  const short = await browser.evaluate(() => ({
    offs: window.aireRectangle.record.readerModeOffs,
    on: window.aireRectangle.terminal.options.screenReaderMode,
  }));
  check(
    "a dialogue of short lines stays in the screen reader's mode",
    short.offs === 0 && short.on,
    json(short),
  );
}

await runGroups({ layout, long_line: longLine });
