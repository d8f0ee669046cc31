// What the web page's browser tests share: the command line (ENGINE GROUP PAGE DIALOGUES_JSON
// NODE_MODULES), the program's texts from the dialogue table, the page's state and screen as read
// in the page, the wait for the page to settle, the checks and their count, the typing of keys,
// phone edits and cases, and the run of a test file's groups in one engine.
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { openBrowser } from './browsers.mjs';

export const [engine, group, pagePath, dialoguesPath, modules] = process.argv.slice(2);
if (!modules) {
  console.error('usage: node TEST_FILE ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES');
  process.exit(2);
}

export let pageUrl = pathToFileURL(pagePath).href;

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The program's texts and the dialogue table, from the one place the other tests take them.
export const { texts, dialogues: dialogueTable } = JSON.parse(readFileSync(dialoguesPath, 'utf8'));

export const { clearScreen, basePrompt, heightPrompt, repeatQuestion, notANumber } = texts;

export const resultLine = (area) => `${texts.resultLabel}${area}\n`;

export const screenText = () => {
  const buffer = window.aireRectangle.terminal.buffer.active;
  const rows = [];
  for (let i = 0; i < buffer.length; i++) {
    rows.push(buffer.getLine(i).translateToString(true).trimEnd());
  }
  while (rows.length > 0 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return rows.join('\n');
};

// The rows on the screen now (the scrollback left out), the empty rows at its end too.
export const viewportText = () => {
  const buffer = window.aireRectangle.terminal.buffer.active;
  const rows = [];
  for (let i = buffer.baseY; i < buffer.baseY + window.aireRectangle.terminal.rows; i++) {
    const row = buffer.getLine(i);
    rows.push(row === undefined ? '' : row.translateToString(true).trimEnd());
  }
  while (rows.length > 0 && rows[rows.length - 1] === '') {
    rows.pop();
  }
  return rows;
};

// Before the terminal has taken the program over, the page is neither waiting nor ended.
export const pageState = () =>
  window.aireRectangle === undefined
    ? { waiting: false, running: true, statuses: [], written: '', events: [], columns: 0 }
    : {
        waiting: window.aireRectangle.waiting() && window.aireRectangle.drawn(),
        running: window.aireRectangle.running() || !window.aireRectangle.drawn(),
        statuses: window.aireRectangle.record.statuses,
        written: window.aireRectangle.record.written,
        events: window.aireRectangle.record.events,
        columns: window.aireRectangle.terminal.cols,
      };

// The page's state once the condition holds, within the time given (120 s unless said): a bound
// for a busy machine, where a browser may take long to open a page, never a time waited out.
export async function settled(browser, what, seconds = 120) {
  const deadline = Date.now() + seconds * 1000;
  let state;
  while (Date.now() < deadline) {
    state = await browser.evaluate(pageState);
    if (what(state)) {
      return state;
    }
    await sleep(10);
  }
  const { waiting, running, statuses, written } = state ?? {};
  // Where the page stands, for whoever reads why.
  const page = await browser
    .evaluate(() => ({
      url: location.href.slice(-40),
      ready: document.readyState,
      visible: document.visibilityState,
      early: document.getElementById('early')?.textContent ?? null,
      scripts: document.scripts.length,
      terminal: window.aireRectangle !== undefined,
      // The terminal's script once more, as the page adds it, to see what it throws.
      again: (() => {
        let thrown = null;
        const caught = (event) => {
          thrown = `${event.message} (${event.lineno}:${event.colno})`;
        };
        window.addEventListener('error', caught);
        const script = document.createElement('script');
        script.textContent = document.getElementById('terminal-code').textContent;
        document.body.append(script);
        window.removeEventListener('error', caught);
        return { thrown, terminal: window.aireRectangle !== undefined };
      })(),
    }))
    .catch((error) => String(error));
  throw new Error(
    `the page did not settle in ${seconds} s: ${json({ waiting, running, statuses, written: written?.slice(-200), page })}`,
  );
}

export const waitingOrEnded = (state) => state.waiting || !state.running;

export async function freshPage(browser) {
  await browser.open(pageUrl);
  await settled(browser, waitingOrEnded);
}

export let passed = 0;

export let failed = 0;

export function check(name, ok, detail) {
  if (ok) {
    passed++;
    console.log(`ok: ${engine} ${name}`);
  } else {
    failed++;
    console.log(`FAILED: ${engine} ${name}${detail ? `\n  ${detail}` : ''}`);
  }
}

export const json = (value) => JSON.stringify(value);

// Types the input line by line, each when the program waits for it, then Ctrl-D as long as the
// program runs (twice at most: after a partial line, the first only sends it). Returns what was
// echoed, in order with what was written.
export async function typeDialogue(browser, input) {
  const lines = input.split(/(?<=\n)/);
  for (const line of lines) {
    await settled(browser, waitingOrEnded);
    await browser.type(line);
  }
  for (let i = 0; i < 2; i++) {
    const state = await settled(browser, waitingOrEnded);
    if (!state.running) {
      break;
    }
    await browser.press('Ctrl-D');
  }
  return settled(browser, (state) => !state.running);
}

// The terminal's box made as wide as `columns` of its cells, as a window turned or resized
// makes it: the page fits the terminal to its box, with a scroll bar's room beside it.
export async function boxOfColumns(browser, columns) {
  await browser.evaluate((n) => {
    const { terminal } = window.aireRectangle;
    const cell = terminal._core._renderService.dimensions.css.cell.width;
    document.getElementById('terminal').style.width = `${Math.ceil(n * cell) + 14 + 1}px`;
  }, columns);
  const deadline = Date.now() + 5000;
  while ((await browser.evaluate(() => window.aireRectangle.terminal.cols)) !== columns) {
    if (Date.now() > deadline) {
      throw new Error(`the terminal was not fitted to ${columns} columns`);
    }
    await sleep(10);
  }
}

// Waits until `holds(value)`, run in the page, is true: within a bound for a busy machine, never
// waited out by a page that does it.
export async function waitFor(browser, holds, value, what) {
  const bound = Date.now() + 20000;
  while (!(await browser.evaluate(holds, value))) {
    if (Date.now() > bound) {
      throw new Error(`${what}: not within 20 s`);
    }
    await sleep(10);
  }
}

// Edits of the terminal's text area as a phone's keyboard makes them, run in the page: its text
// changed, then the events that say so. Each engine takes them; Chromium also gets the real ones
// from its own protocol below.
export function phoneEdit(steps) {
  const area = window.aireRectangle.terminal.textarea;
  for (const [kind, text] of steps) {
    const fire = (type, init) =>
      area.dispatchEvent(
        type.startsWith('composition')
          ? new CompositionEvent(type, { bubbles: true, data: init.data })
          : new InputEvent(type, { bubbles: true, cancelable: type === 'beforeinput', ...init }),
      );
    if (kind === 'blur') {
      // The keyboard put away, another app or tab and back: the terminal loses the focus, which
      // empties its text area, and gets it again.
      area.blur();
      window.aireRectangle.terminal.focus();
    } else if (kind === 'tap') {
      document.getElementById('terminal').dispatchEvent(new MouseEvent('click', { bubbles: true }));
    } else if (kind === 'key229') {
      const key = new KeyboardEvent('keydown', { key: 'Unidentified', bubbles: true, cancelable: true });
      Object.defineProperty(key, 'keyCode', { value: 229 });
      area.dispatchEvent(key);
    } else if (kind === 'compose') {
      // The word being composed, at the end of the text area's text, in place of the last one.
      if (area.composing === undefined) {
        area.composing = area.value.length;
        fire('compositionstart', { data: '' });
      }
      area.value = area.value.slice(0, area.composing) + text;
      fire('compositionupdate', { data: text });
      fire('input', { inputType: 'insertCompositionText', data: text, isComposing: true });
    } else if (kind === 'reopen') {
      // The keyboard takes the last `text.length` characters back into a composition.
      area.composing = area.value.length - text.length;
      fire('compositionstart', { data: text });
    } else if (kind === 'commit') {
      fire('compositionend', { data: text });
      fire('input', { inputType: 'insertText', data: text });
      area.composing = undefined;
    } else if (kind === 'insert') {
      if (fire('beforeinput', { inputType: 'insertText', data: text })) {
        area.value += text;
        fire('input', { inputType: 'insertText', data: text });
      }
    } else if (kind === 'erase') {
      if (fire('beforeinput', { inputType: 'deleteContentBackward' })) {
        area.value = area.value.slice(0, -1);
        fire('input', { inputType: 'deleteContentBackward' });
      }
    } else {
      // A line break or a paragraph, as an edit with no key and no text.
      if (fire('beforeinput', { inputType: kind })) {
        area.value += '\n';
        fire('input', { inputType: kind });
      }
    }
  }
}

// The lines that the page sent to the program in this run, and the rows of its screen.
export const sentAndShown = () => ({
  // (Lines typed together, as a paste's, are sent as one text.)
  sent: window.aireRectangle.record.events
    .filter((event) => event.sent)
    .flatMap((event) => event.sent.flatMap((text) => (text === null ? [null] : text.split(/(?<=\n)/)))),
  rows: (() => {
    const buffer = window.aireRectangle.terminal.buffer.active;
    const rows = [];
    for (let i = 0; i < buffer.length; i++) {
      rows.push(buffer.getLine(i).translateToString(true).trimEnd());
    }
    return rows.filter((row) => row !== '');
  })(),
});

// A paste of many lines, a calculation each three (a base, a height, and O to go on): the time
// from the paste to the last answer on the screen, with the program waiting again; null if an
// answer is missing.
export async function pastedLinesTime(browser, lines) {
  await freshPage(browser);
  await sleep(500);
  const pasted = await browser.evaluate((n) => {
    const at = performance.now();
    window.aireRectangle.terminal.paste('2\n3\no\n'.repeat(n / 3));
    return at;
  }, lines);
  // Only the page's few figures are asked for meanwhile, not its record of every write.
  const deadline = Date.now() + 900 * 1000;
  while (!(await browser.evaluate(() => window.aireRectangle.waiting() && window.aireRectangle.drawn()))) {
    if (Date.now() > deadline) {
      throw new Error('the paste was not answered in 900 s');
    }
    await sleep(50);
  }
  const { last, answers } = await browser.evaluate(() => ({
    last: window.aireRectangle.record.events.findLast((event) => event.drawn !== undefined),
    // Each answer ends two lines: its result's and the empty line after it.
    answers: window.aireRectangle.record.lines / 2,
  }));
  return answers === lines / 3 ? Math.round(last.drawn - pasted) : null;
}

// A paste as a person makes one, run in the page: the browser's paste event on the terminal's
// input, the text in its clipboard data (where the engine gives a script's event none, as
// Firefox does, defined on the event, as the browser's own has it). Returns when it was
// dispatched, in the page's time.
export const pasteText = (text) => {
  const pasteOf = (content) => {
    const data = new DataTransfer();
    data.setData('text/plain', content);
    return {
      data,
      event: new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }),
    };
  };
  // Asked of a paste of one character: a long text is not read again for it.
  const given = pasteOf('x').event.clipboardData?.getData('text/plain') === 'x';
  const { data, event: paste } = pasteOf(text);
  if (!given) {
    Object.defineProperty(paste, 'clipboardData', { value: data });
  }
  const at = performance.now();
  window.aireRectangle.terminal.textarea.dispatchEvent(paste);
  return at;
};

// The page opened from now on: the file's, until a test serves it otherwise.
export function setPageUrl(url) {
  pageUrl = url;
}

// Runs the group of the command line, one of `groups` (a name and its function each), in the
// engine of the command line; prints the count of checks and exits.
export async function runGroups(groups) {
  if (!Object.hasOwn(groups, group)) {
    console.error(
      `usage: ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES, GROUP one of ${Object.keys(groups).join(', ')}`,
    );
    process.exit(2);
  }
  const browser = await openBrowser(engine, modules);
  try {
    await groups[group](browser);
  } catch (error) {
    check(`${group} ran to its end`, false, error.stack);
  } finally {
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
