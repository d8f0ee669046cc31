// The web edition's page typed into key by key, in Chromium, Firefox or WebKit, as a person would:
//   node tests/web_dialogues_test.mjs ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES
// GROUP: dialogues (every case of the dialogue table that a keyboard can type, its output byte
// for byte, its screen, its status), keys (the line discipline's keys, and the browser's where the
// page's own text is chosen), typed (the table of typed_screens.json: keys, pastes and resizes
// whose screen must be a terminal's for the same keys at the same width).
// Prints one line a check and "N passed, M failed"; exits 1 on any failure, 2 on a group it does not
// hold.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  sleep,
  dialogueTable,
  clearScreen,
  basePrompt,
  resultLine,
  repeatQuestion,
  screenText,
  heightPrompt,
  settled,
  waitingOrEnded,
  freshPage,
  check,
  json,
  typeDialogue,
  boxOfColumns,
  pasteText,
  runGroups,
} from './support/web_page.mjs';

const typedScreensPath = join(dirname(fileURLToPath(import.meta.url)), 'support', 'typed_screens.json');

// The screen a terminal of the page's width shows for what was written and echoed, in order.
function rendered(pieces, columns) {
  const rows = [''];
  for (const piece of pieces) {
    if (piece.includes('\x1b[2J')) {
      rows.length = 0;
      rows.push('');
    }
    // eslint-disable-next-line no-control-regex -- an escape sequence begins with ESC
    for (const character of piece.replace(/\x1b\[[0-9;]*[A-Za-z]/g, '')) {
      if (character === '\n') {
        rows.push('');
      } else {
        if (rows[rows.length - 1].length === columns) {
          rows.push('');
        }
        rows[rows.length - 1] += character;
      }
    }
  }
  return rows
    .map((row) => row.trimEnd())
    .join('\n')
    .trimEnd();
}

// What a keyboard can type as the table has it: printable ASCII, tabs and line ends, nothing else
// (no NUL, no byte beyond ASCII, which the page would send as UTF-8, no lone carriage return).
const typeable = (text) => /^[\x20-\x7e\t\n]*$/.test(text);

async function dialogues(browser) {
  let typed = 0;
  for (const dialogue of dialogueTable) {
    if (!typeable(dialogue.input)) {
      continue;
    }
    typed++;
    await freshPage(browser);
    const state = await typeDialogue(browser, dialogue.input);
    const output = state.written;
    check(
      `${dialogue.name}: the output`,
      output === clearScreen + dialogue.output,
      `got ${json(output)}\n  expected ${json(clearScreen + dialogue.output)}`,
    );
    check(
      `${dialogue.name}: the status`,
      state.statuses[0] === dialogue.status,
      `got ${json(state.statuses)}`,
    );
    // The screen: what was written, and the typing echoed where it was typed.
    const pieces = [];
    let echoed = 0;
    const lines = dialogue.input.split(/(?<=\n)/);
    for (const event of state.events) {
      if (event.text !== undefined) {
        pieces.push(event.text);
      } else if (event.read !== undefined && echoed < lines.length) {
        pieces.push(lines[echoed++]);
      }
    }
    const screen = (await browser.evaluate(screenText)).split('\n');
    const expected = rendered(pieces, state.columns).split('\n');
    // The page's own end line comes last, after the program's.
    check(
      `${dialogue.name}: the screen`,
      json(screen.slice(0, expected.length)) === json(expected),
      `got ${json(screen)}\n  expected ${json(expected)}`,
    );
  }
  check('a case of the table typed at least', typed > 20, `${typed} typed`);
}

async function keys(browser) {
  // Backspace over é erases it whole: 1é, Backspace, 2 is 12.
  await freshPage(browser);
  await browser.type('1é');
  await browser.press('Backspace');
  await browser.type('2\n3\nn\n');
  let state = await settled(browser, (s) => !s.running);
  check(
    'Backspace erases a letter beyond ASCII whole',
    state.written.includes(resultLine(36)),
    json(state.written),
  );
  check(
    'Backspace leaves the screen as typed',
    (await browser.evaluate(screenText)).includes('rectangle : 12\n'),
  );

  // Ctrl-D after typing sends it; a second Ctrl-D ends the input: 7 is the base, then the end.
  await freshPage(browser);
  await browser.type('7');
  await browser.press('Ctrl-D');
  // The 7 sent, the program reads it and waits again, or (a fault) ends: whichever comes.
  state = await settled(browser, waitingOrEnded);
  check('one Ctrl-D after typing leaves the program waiting', state.running && state.waiting);
  await browser.press('Ctrl-D');
  state = await settled(browser, (s) => !s.running);
  check(
    'a second Ctrl-D ends the input, status 2',
    state.statuses[0] === 2 && state.written === `${clearScreen}${basePrompt}\n`,
    json(state),
  );

  // Ctrl-C ends the program as an interrupt does.
  await freshPage(browser);
  await browser.type('12');
  await browser.press('Ctrl-C');
  state = await settled(browser, (s) => !s.running);
  check('Ctrl-C ends the program with status 130', state.statuses[0] === 130, json(state.statuses));
  check('Ctrl-C shows ^C', (await browser.evaluate(screenText)).includes('rectangle : 12^C'));

  // Ctrl-\\ quits the program as SIGQUIT does.
  await freshPage(browser);
  await browser.evaluate(() => window.aireRectangle.terminal.paste('12\x1c'));
  state = await settled(browser, (s) => !s.running);
  check(
    'Ctrl-\\ ends the program with status 131 and shows ^\\',
    state.statuses[0] === 131 && (await browser.evaluate(screenText)).includes('rectangle : 12^\\'),
    json(state.statuses),
  );

  // A pasted block of lines is typed ahead.
  await freshPage(browser);
  await browser.evaluate(() => window.aireRectangle.terminal.paste('2\n3\no\n4\n5\nn\n'));
  state = await settled(browser, (s) => !s.running);
  check(
    'a pasted block of lines is typed ahead',
    state.statuses[0] === 1 &&
      state.written.includes('est de: 6\n') &&
      state.written.includes('est de: 20\n'),
    json(state.written),
  );
  // Pastes that end the program after one calculation, whose whole output is written: one that
  // goes on past its "n", longer than a read (the last answers, kept while lines typed ahead
  // waited, are written when the program ends); and one from the clipboard, its lines ended as
  // another system ends them (CR LF), longer than a part the page types at once, with the CR LF
  // before the answer astride the end of the first part: each line end one, as the terminal sends
  // it (an empty line there would have the question asked again).
  const oneCalculation = `${clearScreen}${basePrompt}${heightPrompt}${resultLine(6)}\n${repeatQuestion}`;
  const pastes = [
    [
      'a paste that goes on past its "n" has all its answers written',
      (text) => window.aireRectangle.terminal.paste(text),
      `2\n3\nn\n${'x\n'.repeat(5000)}`,
    ],
    [
      'a paste from the clipboard is typed, each of its line ends one',
      pasteText,
      `${' '.repeat(16379)}2\r\n3\r\nn\r\n`,
    ],
  ];
  for (const [name, paste, text] of pastes) {
    await freshPage(browser);
    await browser.evaluate(paste, text);
    state = await settled(browser, (s) => !s.running);
    check(
      name,
      state.statuses[0] === 1 && state.written === oneCalculation,
      json({ statuses: state.statuses, written: state.written.slice(-300) }),
    );
  }

  // Keys typed while nothing on the page has the focus (and none of its text is chosen) go to
  // the terminal, after the hand-over too.
  await freshPage(browser);
  await browser.evaluate(() => document.activeElement.blur());
  await browser.type('7\n');
  state = await settled(browser, (s) => s.waiting && s.written.includes(heightPrompt));
  check(
    'keys typed with nothing focused go to the terminal',
    (await browser.evaluate(screenText)).includes(`${basePrompt}7\n${heightPrompt.trimEnd()}`),
    json(await browser.evaluate(screenText)),
  );

  // Keys where the page's own text is chosen are the browser's, not the terminal's: with some of
  // the instructions selected, Ctrl+C copies; after a click on them, Ctrl+F searches. Neither
  // types into the terminal, nor ends the program.
  await freshPage(browser);
  await browser.type('12');
  await settled(browser, waitingOrEnded);
  const leftToTheBrowser = async (choose, key) => {
    await browser.evaluate((how) => {
      const note = document.querySelector('.note');
      document.activeElement.blur();
      getSelection().removeAllRanges();
      if (how === 'selected') {
        const range = document.createRange();
        range.selectNodeContents(note);
        getSelection().addRange(range);
      } else {
        note.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
      }
      window.keysLeft = [];
      if (!window.keysWatched) {
        window.keysWatched = true;
        window.addEventListener('keydown', (event) => {
          if (!['Control', 'Shift', 'Alt', 'Meta'].includes(event.key)) {
            window.keysLeft.push(!event.defaultPrevented);
          }
        });
      }
    }, choose);
    await browser.press(key);
    await sleep(100);
    return browser.evaluate(() => window.keysLeft);
  };
  const copied = await leftToTheBrowser('selected', 'Ctrl-C');
  const searched = await leftToTheBrowser('clicked', 'Ctrl-F');
  state = await settled(browser, waitingOrEnded);
  const shown = await browser.evaluate(screenText);
  check(
    "keys on the page's own text are the browser's: Ctrl+C with a selection, Ctrl+F after a click",
    json(copied) === json([true]) &&
      json(searched) === json([true]) &&
      state.running &&
      shown.endsWith(`${basePrompt}12`),
    json({ copied, searched, running: state.running, shown }),
  );
}

// Types a case of the typed table: each line when the program waits for it, its keys one by one,
// a paste as one piece.
async function typeKeys(browser, lines) {
  for (const line of lines) {
    await settled(browser, waitingOrEnded);
    for (const token of line) {
      if (typeof token === 'string') {
        await browser.type(token);
      } else if (token.key === 'Shift-Tab') {
        // It types nothing and is left to the browser, to move the focus back out of the terminal
        // (where there is somewhere to go: a browser with no window around the page may keep it).
        await browser.evaluate(() => {
          window.shiftTabLeft = null;
          window.addEventListener('keydown', (event) => {
            // By its code: WebKit names the key otherwise than Tab when Shift is down.
            if (event.keyCode === 9 && event.shiftKey) {
              window.shiftTabLeft = !event.defaultPrevented;
            }
          });
        });
        await browser.press(token.key);
        const left = await browser.evaluate(() => window.shiftTabLeft);
        check('Shift+Tab left to the browser', left === true, String(left));
        await browser.evaluate(() => window.aireRectangle.terminal.focus());
      } else if (token.key !== undefined) {
        await browser.press(token.key);
      } else if (token.resize !== undefined) {
        await boxOfColumns(browser, token.resize);
      } else {
        await browser.evaluate((text) => window.aireRectangle.terminal.paste(text), token.paste);
      }
    }
  }
  await sleep(100);
  return settled(browser, waitingOrEnded);
}

const terminalModes = () => JSON.stringify(window.aireRectangle.terminal.modes);

async function typed(browser) {
  const table = JSON.parse(readFileSync(typedScreensPath, 'utf8'));
  for (const width of [375, 1280]) {
    await browser.resize(width, 800);
    for (const each of table.filter((c) => c.columns < 60 === width < 600)) {
      await freshPage(browser);
      const modes = await browser.evaluate(terminalModes);
      // The terminal at the case's width exactly, whatever the engine's font gives the window.
      await boxOfColumns(browser, each.columns);
      await typeKeys(browser, each.lines);
      const screen = (await browser.evaluate(screenText)).split('\n');
      check(
        `${each.name}: the screen, as ${each.source === 'terminal' ? "a terminal's" : 'written'}`,
        json(screen) === json(each.screen),
        `got ${json(screen)}\n  expected ${json(each.screen)}`,
      );
      check(
        `${each.name}: the terminal's modes as they were`,
        (await browser.evaluate(terminalModes)) === modes,
      );
    }
  }
}

await runGroups({ dialogues, keys, typed });
