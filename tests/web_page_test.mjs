// The web edition's page in a real browser engine (Chromium, Firefox or WebKit), opened from
// file:// and typed into key by key, as a person would:
//   node web_page_test.mjs ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES
// GROUP is one of: dialogues (every case of the dialogue table that a keyboard can type, its
// output byte for byte, its screen, its status), keys (the line discipline), lifecycle (the end
// line, the restart, one write per wait, no request), long_line, phone. Prints one line a check
// and "N passed, M failed"; exits 1 on any failure.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [engine, group, pagePath, dialoguesPath, modules] = process.argv.slice(2);
if (!modules) {
  console.error('usage: node web_page_test.mjs ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES');
  process.exit(2);
}
const pageUrl = pathToFileURL(pagePath).href;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const clearScreen = '\x1b[H\x1b[2J\x1b[3J';

// ---- The engines, each behind the same few calls: evaluate, type, press, resize, close. ----

// Chromium and Firefox through puppeteer-core (Firefox over WebDriver BiDi).
async function puppeteerBrowser(name) {
  const { default: puppeteer } = await import(
    pathToFileURL(join(modules, 'puppeteer-core/lib/esm/puppeteer/puppeteer-core.js')).href);
  const options = name === 'firefox'
    ? { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true }
    : { executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] };
  const browser = await puppeteer.launch(options);
  const page = await browser.newPage();
  // A letter beyond the US layout that puppeteer knows, typed as a key of its own, as on a French
  // keyboard: through Chromium's own protocol, or as WebDriver BiDi types any character.
  const cdp = name === 'firefox' ? null : await page.createCDPSession();
  async function typeLetter(character) {
    if (cdp === null) {
      await page.keyboard.type(character);
      return;
    }
    for (const type of ['keyDown', 'keyUp']) {
      await cdp.send('Input.dispatchKeyEvent', { type, key: character, text: type === 'keyDown' ? character : undefined });
    }
  }
  const keys = { Enter: 'Enter', Backspace: 'Backspace' };
  return {
    open: async (url) => { await page.goto(url); },
    evaluate: (body) => page.evaluate(body),
    type: async (text) => {
      for (const character of text) {
        if (character === '\n') {
          await page.keyboard.press('Enter');
        } else if (character === '\t') {
          await page.keyboard.press('Tab');
        } else if (character >= ' ' && character <= '~') {
          await page.keyboard.type(character);
        } else {
          await typeLetter(character);
        }
      }
    },
    press: async (key) => {
      if (key.startsWith('Ctrl-')) {
        await page.keyboard.down('Control');
        await page.keyboard.press(`Key${key.slice(5)}`);
        await page.keyboard.up('Control');
      } else {
        await page.keyboard.press(keys[key]);
      }
    },
    resize: (width, height) => page.setViewport({ width, height }),
    close: () => browser.close(),
  };
}

// WebKit, the engine of Safari and of every browser on an iPad, through WebKitWebDriver and the
// MiniBrowser of WebKitGTK, under a virtual X server.
async function freePort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function webkitBrowser() {
  const port = await freePort();
  const driver = spawn('xvfb-run', ['-a', 'WebKitWebDriver', `--port=${port}`], { stdio: 'ignore', detached: true });
  const base = `http://127.0.0.1:${port}`;
  async function call(method, path, body) {
    const response = await fetch(base + path, {
      method, headers: { 'Content-Type': 'application/json' }, body: body ? JSON.stringify(body) : undefined,
    });
    const answer = await response.json();
    if (!response.ok) {
      throw new Error(`WebDriver ${path}: ${JSON.stringify(answer.value)}`);
    }
    return answer.value;
  }
  let session;
  for (let tries = 0; session === undefined; tries++) {
    try {
      session = await call('POST', '/session', { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
        binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', args: ['--automation'] } } } });
    } catch (error) {
      if (tries > 100) {
        throw error;
      }
      await sleep(100);
    }
  }
  const at = `/session/${session.sessionId}`;
  const keyCodes = { Enter: '\uE007', Backspace: '\uE003', Tab: '\uE004' };
  async function keys(sequence) {
    const actions = [];
    for (const { value, down } of sequence) {
      actions.push({ type: down === false ? 'keyUp' : 'keyDown', value });
      if (down === undefined) {
        actions.push({ type: 'keyUp', value });
      }
    }
    await call('POST', `${at}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }
  return {
    open: (url) => call('POST', `${at}/url`, { url }),
    evaluate: (body) => call('POST', `${at}/execute/sync`, { script: `return (${body.toString()})();`, args: [] }),
    type: (text) => keys(Array.from(text, (character) => ({
      value: { '\n': keyCodes.Enter, '\t': keyCodes.Tab }[character] ?? character,
    }))),
    press: (key) => (key.startsWith('Ctrl-')
      ? keys([{ value: '\uE009', down: true }, { value: key.slice(5).toLowerCase() }, { value: '\uE009', down: false }])
      : keys([{ value: keyCodes[key] }])),
    resize: (width, height) => call('POST', `${at}/window/rect`, { width, height }),
    close: async () => {
      await call('DELETE', at).catch(() => {});
      try { process.kill(-driver.pid); } catch { /* already gone */ }
    },
  };
}

// ---- What the page shows and did, read in the page. ----

const screenText = () => {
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
const pageState = () => ({
  waiting: window.aireRectangle.waiting() && window.aireRectangle.drawn(),
  running: window.aireRectangle.running() || !window.aireRectangle.drawn(),
  statuses: window.aireRectangle.record.statuses,
  written: window.aireRectangle.record.written,
  events: window.aireRectangle.record.events,
  columns: window.aireRectangle.terminal.cols,
});

// The page's state once the condition holds, within the time given (30 s unless said).
async function settled(browser, what, seconds = 30) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const state = await browser.evaluate(pageState);
    if (what(state)) {
      return state;
    }
    await sleep(10);
  }
  throw new Error(`the page did not settle in ${seconds} s`);
}
const waitingOrEnded = (state) => state.waiting || !state.running;

async function freshPage(browser) {
  await browser.open(pageUrl);
  await settled(browser, waitingOrEnded);
}

// The screen a terminal of the page's width shows for what was written and echoed, in order.
function rendered(pieces, columns) {
  const rows = [''];
  for (const piece of pieces) {
    if (piece.includes('\x1b[2J')) {
      rows.length = 0;
      rows.push('');
    }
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
  return rows.map((row) => row.trimEnd()).join('\n').trimEnd();
}

// ---- The checks. ----

let passed = 0;
let failed = 0;
function check(name, ok, detail) {
  if (ok) {
    passed++;
    console.log(`ok: ${engine} ${name}`);
  } else {
    failed++;
    console.log(`FAILED: ${engine} ${name}${detail ? `\n  ${detail}` : ''}`);
  }
}
const json = (value) => JSON.stringify(value);

// Types the input line by line, each when the program waits for it, then Ctrl-D as long as the
// program runs (twice at most: after a partial line, the first only sends it). Returns what was
// echoed, in order with what was written.
async function typeDialogue(browser, input) {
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

// What a keyboard can type as the table has it: printable ASCII, tabs and line ends, nothing else
// (no NUL, no byte beyond ASCII, which the page would send as UTF-8, no lone carriage return).
const typeable = (text) => /^[\x20-\x7e\t\n]*$/.test(text);

async function dialogues(browser) {
  const table = JSON.parse(readFileSync(dialoguesPath, 'utf8'));
  let typed = 0;
  for (const dialogue of table) {
    if (!typeable(dialogue.input)) {
      continue;
    }
    typed++;
    await freshPage(browser);
    const state = await typeDialogue(browser, dialogue.input);
    const output = state.written;
    check(`${dialogue.name}: the output`, output === clearScreen + dialogue.output,
      `got ${json(output)}\n  expected ${json(clearScreen + dialogue.output)}`);
    check(`${dialogue.name}: the status`, state.statuses[0] === dialogue.status,
      `got ${json(state.statuses)}`);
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
    check(`${dialogue.name}: the screen`, json(screen.slice(0, expected.length)) === json(expected),
      `got ${json(screen)}\n  expected ${json(expected)}`);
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
  check('Backspace erases a letter beyond ASCII whole', state.written.includes("L'aire du rectangle est de: 36\n"),
    json(state.written));
  check('Backspace leaves the screen as typed', (await browser.evaluate(screenText)).includes('rectangle : 12\n'));

  // Ctrl-D after typing sends it; a second Ctrl-D ends the input: 7 is the base, then the end.
  await freshPage(browser);
  await browser.type('7');
  await browser.press('Ctrl-D');
  await sleep(50);
  state = await browser.evaluate(pageState);
  check('one Ctrl-D after typing leaves the program waiting', state.running && state.waiting);
  await browser.press('Ctrl-D');
  state = await settled(browser, (s) => !s.running);
  check('a second Ctrl-D ends the input, status 2', state.statuses[0] === 2 &&
    state.written === `${clearScreen}Entrez la base du rectangle : \n`, json(state));

  // Ctrl-C ends the program as an interrupt does.
  await freshPage(browser);
  await browser.type('12');
  await browser.press('Ctrl-C');
  state = await settled(browser, (s) => !s.running);
  check('Ctrl-C ends the program with status 130', state.statuses[0] === 130, json(state.statuses));
  check('Ctrl-C shows ^C', (await browser.evaluate(screenText)).includes('rectangle : 12^C'));

  // A pasted block of lines is typed ahead.
  await freshPage(browser);
  await browser.evaluate(() => window.aireRectangle.terminal.paste('2\n3\no\n4\n5\nn\n'));
  state = await settled(browser, (s) => !s.running);
  check('a pasted block of lines is typed ahead', state.statuses[0] === 1 &&
    state.written.includes('est de: 6\n') && state.written.includes('est de: 20\n'), json(state.written));
}

async function lifecycle(browser) {
  await freshPage(browser);
  await browser.type('2\n3\nn\n');
  let state = await settled(browser, (s) => !s.running);
  const screen = await browser.evaluate(screenText);
  check('the page says that the program ended, and its status, in its own words',
    screen.endsWith('Programme terminé, code de retour 1. Appuyez sur Entrée pour recommencer.'), json(screen));
  const restartShown = await browser.evaluate(() => !document.getElementById('restart').hidden);
  check('a button offers to start again', restartShown);
  await browser.type('\n');
  state = await settled(browser, (s) => s.running && s.waiting);
  check('Enter starts the program again without a reload',
    (await browser.evaluate(screenText)) === 'Entrez la base du rectangle :');
  await browser.type('2\n3\nn\n');
  state = await settled(browser, (s) => !s.running);
  check('the second run ends as the first', json(state.statuses) === json([1, 1]), json(state.statuses));

  // One write of the output before each wait, none between.
  await freshPage(browser);
  await browser.type('abc\n-2\n3\n4\nx\nn\n');
  state = await settled(browser, (s) => !s.running);
  const kinds = state.events.filter((event) => event.enter === undefined)
    .map((event) => (event.read !== undefined ? 'read' : `write${event.stream}`));
  const between = kinds.join(' ').split('read').map((run) => run.trim());
  check('one write before each wait, none between', between.slice(0, -1).every((run) => run === 'write1'),
    kinds.join(' '));

  // No request at all: no resource was fetched, none was refused.
  const resources = await browser.evaluate(() => performance.getEntriesByType('resource').length);
  const refused = await browser.evaluate(() => window.aireRectangle.record.refused);
  check('the page makes no request', resources === 0 && refused === 0, `${resources} fetched, ${refused} refused`);
  const title = await browser.evaluate(() => [document.documentElement.lang, document.title]);
  check('the page is in French and its title says what it is', title[0] === 'fr' &&
    title[1].includes("l'aire d'un rectangle"), json(title));
  const reader = await browser.evaluate(() => document.querySelector('.xterm-accessibility') !== null);
  check("the screen's text is in the DOM for a screen reader", reader);
}

async function longLine(browser) {
  await freshPage(browser);
  const started = Date.now();
  await browser.evaluate(() => window.aireRectangle.terminal.paste(`${'1'.repeat(1000000)}\n2\n3\nn\n`));
  const state = await settled(browser, (s) => !s.running, 120);
  check('a line of 10^6 digits is read to the end, not a number, in bounded memory',
    state.statuses[0] === 1 && state.written.includes('Veuiller inscrire une valeur numérique.\n') &&
    state.written.includes('est de: 6\n'), `status ${json(state.statuses)}`);
  check('and in less than 120 s', Date.now() - started < 120000, `${Date.now() - started} ms`);
}

async function phone(browser) {
  await browser.resize(375, 667);
  await freshPage(browser);
  await browser.type('2.5\n4\nn\n');
  const state = await settled(browser, (s) => !s.running);
  const layout = await browser.evaluate(() => ({
    scroll: document.documentElement.scrollWidth, width: window.innerWidth,
    columns: window.aireRectangle.terminal.cols,
  }));
  check("at a phone's width the page does not scroll sideways", layout.scroll <= layout.width, json(layout));
  check("at a phone's width the terminal fits the prompt", layout.columns >= 34 && layout.columns < 60, json(layout));
  check("at a phone's width the dialogue is whole", state.statuses[0] === 1 && state.written.includes('est de: 10\n'));
}

// Not a test: the timings that HACKING gives, printed. From the start of the page's load to the
// first prompt on the screen, and from Enter to the area on the screen, the median of 5 loads.
async function timings(browser) {
  const firsts = [];
  const answers = [];
  for (let i = 0; i < 5; i++) {
    await freshPage(browser);
    await browser.type('2.5\n4\n');
    const state = await settled(browser, waitingOrEnded);
    const events = state.events;
    firsts.push(events.find((event) => event.stream === 1).drawn);
    const answer = events.findIndex((event) => event.text !== undefined && event.text.includes('est de:'));
    const enter = events.slice(0, answer).reverse().find((event) => event.enter !== undefined);
    answers.push(events[answer].drawn - enter.enter);
  }
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  console.log(`${engine}: first prompt ${median(firsts).toFixed(0)} ms after the start of the load, ` +
    `area ${median(answers).toFixed(1)} ms after Enter (median of 5)`);
  check('timings taken', firsts.length === 5);
}

const groups = { dialogues, keys, lifecycle, long_line: longLine, phone, timings };
const browser = engine === 'webkit' ? await webkitBrowser() : await puppeteerBrowser(engine);
try {
  await groups[group](browser);
} catch (error) {
  check(`${group} ran to its end`, false, error.stack);
} finally {
  await browser.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
