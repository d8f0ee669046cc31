// The web edition's page in a real browser engine (Chromium, Firefox or WebKit), opened from
// file:// (and over http from a server on 127.0.0.1) and typed into key by key, as a person would:
//   node web_page_test.mjs ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES
// GROUP is one of: dialogues (every case of the dialogue table that a keyboard can type, its
// output byte for byte, its screen, its status), keys (the line discipline), typed (the table of
// typed_screens.json: keys and pastes whose screen must be a terminal's for the same keys at the
// same width), lifecycle (the end line, the restart, the results kept, one write per wait, no
// request, the policy, over file:// and http), layout (the button, a resize, inserted text, a
// copy), long_line, phone. Prints one line a check and "N passed, M failed"; exits 1 on any
// failure.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { createServer as createHttpServer } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [engine, group, pagePath, dialoguesPath, modules] = process.argv.slice(2);
if (!modules) {
  console.error('usage: node web_page_test.mjs ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES');
  process.exit(2);
}
let pageUrl = pathToFileURL(pagePath).href;
const typedScreensPath = join(dirname(fileURLToPath(import.meta.url)), 'support', 'typed_screens.json');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The program's texts and the dialogue table, from the one place the other tests take them.
const { texts, dialogues: dialogueTable } = JSON.parse(readFileSync(dialoguesPath, 'utf8'));
const { clearScreen, basePrompt, heightPrompt, repeatQuestion, notANumber } = texts;
const resultLine = (area) => `${texts.resultLabel}${area}\n`;

// ---- The engines, each behind the same few calls: evaluate, type, press, resize, close. ----

// Chromium and Firefox through puppeteer-core (Firefox over WebDriver BiDi).
async function puppeteerBrowser(name) {
  const { default: puppeteer } = await import(
    pathToFileURL(join(modules, 'puppeteer-core/lib/esm/puppeteer/puppeteer-core.js')).href
  );
  const options =
    name === 'firefox'
      ? { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true }
      : { executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] };
  const browser = await puppeteer.launch(options);
  let page = await browser.newPage();
  let previousTab = null;
  // A letter beyond the US layout that puppeteer knows, typed as a key of its own, as on a French
  // keyboard: through Chromium's own protocol, or as WebDriver BiDi types any character.
  let cdp = name === 'firefox' ? null : await page.createCDPSession();
  async function typeLetter(character) {
    if (cdp === null) {
      await page.keyboard.type(character);
      return;
    }
    for (const type of ['keyDown', 'keyUp']) {
      await cdp.send('Input.dispatchKeyEvent', {
        type,
        key: character,
        text: type === 'keyDown' ? character : undefined,
      });
    }
  }
  const keys = {
    Enter: 'Enter',
    Backspace: 'Backspace',
    Tab: 'Tab',
    ArrowLeft: 'ArrowLeft',
    Delete: 'Delete',
    Insert: 'Insert',
  };
  return {
    open: async (url) => {
      await page.goto(url);
    },
    // A script run in each page loaded from now on, before the page's own.
    beforeLoad: (body) => page.evaluateOnNewDocument(body),
    // A new tab in place of the one open: a page loaded there is a cold load, with none of its
    // code compiled already, in a browser that has started and keeps running: the tab before
    // stays open until the next one comes, as a student's browser keeps some tab open.
    newTab: async () => {
      const viewport = page.viewport();
      const fresh = await browser.newPage();
      await previousTab?.close();
      previousTab = page;
      page = fresh;
      if (viewport !== null) {
        await page.setViewport(viewport);
      }
      cdp = cdp === null ? null : await page.createCDPSession();
    },
    evaluate: (body, ...values) => page.evaluate(body, ...values),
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
      if (key.startsWith('Shift-')) {
        await page.keyboard.down('Shift');
        await page.keyboard.press(key.slice(6));
        await page.keyboard.up('Shift');
      } else if (key.startsWith('Ctrl-')) {
        await page.keyboard.down('Control');
        await page.keyboard.press(`Key${key.slice(5)}`);
        await page.keyboard.up('Control');
      } else {
        await page.keyboard.press(keys[key]);
      }
    },
    resize: (width, height) => page.setViewport({ width, height }),
    // Text that comes without a key, as dictation and a keyboard's suggestions bring it: through
    // Chromium's own protocol; Firefox's WebDriver BiDi has no such input, so the page is given
    // the input event such text makes.
    accessibleText:
      cdp === null
        ? undefined
        : async () => {
            const { nodes } = await cdp.send('Accessibility.getFullAXTree');
            return nodes.map((node) => node.name?.value ?? '').join('\n');
          },
    insertText: async (text) => {
      if (cdp !== null) {
        await cdp.send('Input.insertText', { text });
      } else {
        await page.evaluate(insertedByEvent, text);
      }
    },
    reduceMotion:
      cdp === null
        ? undefined
        : (less) =>
            page.emulateMediaFeatures([
              { name: 'prefers-reduced-motion', value: less ? 'reduce' : 'no-preference' },
            ]),
    // Chromium's own protocol, for what only it can send: a phone's keyboard, a finger.
    protocol: cdp === null ? undefined : (method, parameters) => cdp.send(method, parameters),
    pid: () => browser.process()?.pid,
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
  // The driver on a free port, under a virtual X server of its own; a port taken by another in
  // the moment between (the driver then ends at once) is given up for another. Its session is
  // asked for until the driver answers, within a bound for a busy machine.
  let driver;
  let base;
  let ended;
  async function call(method, path, body) {
    const response = await fetch(base + path, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body ? JSON.stringify(body) : undefined,
    });
    const answer = await response.json();
    if (!response.ok) {
      throw new Error(`WebDriver ${path}: ${JSON.stringify(answer.value)}`);
    }
    return answer.value;
  }
  let session;
  const bound = Date.now() + 60000;
  while (session === undefined) {
    if (driver === undefined || ended) {
      const port = await freePort();
      ended = false;
      // xvfb-run's own screen, listening on its socket file alone: not on Linux's abstract
      // socket of the same display number, which every root of the machine shares, and which a
      // browser of another root (a chroot's, whose /tmp xvfb-run cannot see) would reach first.
      const server = ['-s', '-screen 0 1280x1024x24 -nolisten local'];
      driver = spawn('xvfb-run', ['-a', ...server, 'WebKitWebDriver', `--port=${port}`], {
        stdio: 'ignore',
        detached: true,
      });
      driver.on('exit', () => {
        ended = true;
      });
      base = `http://127.0.0.1:${port}`;
    }
    try {
      session = await call('POST', '/session', {
        capabilities: {
          alwaysMatch: {
            'webkitgtk:browserOptions': {
              binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
              args: ['--automation'],
            },
          },
        },
      });
    } catch (error) {
      if (Date.now() > bound) {
        throw error;
      }
      await sleep(100);
    }
  }
  const at = `/session/${session.sessionId}`;
  const keyCodes = {
    Enter: '\uE007',
    Backspace: '\uE003',
    Tab: '\uE004',
    ArrowLeft: '\uE012',
    Delete: '\uE017',
    Insert: '\uE016',
    PageUp: '\uE00E',
    PageDown: '\uE00F',
  };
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
    evaluate: (body, ...values) =>
      call('POST', `${at}/execute/sync`, {
        script: `return (${body.toString()}).apply(null, arguments);`,
        args: values,
      }),
    type: (text) =>
      keys(
        Array.from(text, (character) => ({
          value: { '\n': keyCodes.Enter, '\t': keyCodes.Tab }[character] ?? character,
        })),
      ),
    press: (key) =>
      key.startsWith('Shift-')
        ? keys([
            { value: '\uE008', down: true },
            { value: keyCodes[key.slice(6)] },
            { value: '\uE008', down: false },
          ])
        : key.startsWith('Ctrl-')
          ? keys([
              { value: '\uE009', down: true },
              { value: key.slice(5).toLowerCase() },
              { value: '\uE009', down: false },
            ])
          : keys([{ value: keyCodes[key] }]),
    resize: (width, height) => call('POST', `${at}/window/rect`, { width, height }),
    // The tab before is closed: a tab that WebKit opens behind another draws no frame.
    newTab: async () => {
      const { handle } = await call('POST', `${at}/window/new`, { type: 'tab' });
      await call('DELETE', `${at}/window`);
      await call('POST', `${at}/window`, { handle });
    },
    // WebDriver has no input without a key: the page is given the input event such text makes.
    insertText: (text) =>
      call('POST', `${at}/execute/sync`, {
        script: `return (${insertedByEvent.toString()})(arguments[0]);`,
        args: [text],
      }),
    pid: () => driver.pid,
    close: async () => {
      await call('DELETE', at).catch(() => {});
      try {
        process.kill(-driver.pid);
      } catch {
        /* already gone */
      }
    },
  };
}

// The input event of text inserted without a key, on the terminal's text area.
function insertedByEvent(text) {
  const area = window.aireRectangle.terminal.textarea;
  area.value += text;
  area.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: text }));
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
// The rows on the screen now (the scrollback left out), the empty rows at its end too.
const viewportText = () => {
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
const pageState = () =>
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
async function settled(browser, what, seconds = 120) {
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

async function lifecycle(browser) {
  // How often the page compiles and instantiates WebAssembly (counted by a script of the test's
  // own, run before the page's, where the engine's driver can).
  if (browser.beforeLoad !== undefined) {
    await browser.beforeLoad(() => {
      const { compile, instantiate } = WebAssembly;
      window.wasmCounts = { compiled: 0, instantiated: 0 };
      WebAssembly.compile = (...values) => {
        window.wasmCounts.compiled++;
        return compile.apply(WebAssembly, values);
      };
      WebAssembly.instantiate = (...values) => {
        window.wasmCounts.instantiated++;
        return instantiate.apply(WebAssembly, values);
      };
    });
  }
  await freshPage(browser);
  await browser.type('2\n3\nn\n');
  let state = await settled(browser, (s) => !s.running);
  const screen = await browser.evaluate(screenText);
  check(
    'the page says that the program ended, and its status, in its own words',
    screen.endsWith('Programme terminé, code de retour 1. Appuyez sur Entrée pour recommencer.'),
    json(screen),
  );
  const restartShown = await browser.evaluate(
    () =>
      !document.getElementById('restart').hidden &&
      document.activeElement === document.getElementById('restart'),
  );
  check('a button offers to start again, with the keyboard on it', restartShown);
  // Enter at the terminal starts again too, not only on the button.
  await browser.evaluate(() => window.aireRectangle.terminal.focus());
  await browser.type('\n');
  state = await settled(browser, (s) => s.running && s.waiting);
  check(
    'Enter starts the program again without a reload, on a cleared screen',
    json(await browser.evaluate(viewportText)) === json([basePrompt.trimEnd()]),
    json(await browser.evaluate(viewportText)),
  );
  check(
    'the finished run stays readable above the new one, in the scrollback',
    (await browser.evaluate(screenText)).includes(resultLine(6)),
    json(await browser.evaluate(screenText)),
  );
  const restartHidden = await browser.evaluate(() => document.getElementById('restart').hidden);
  check('the button goes once the program runs again', restartHidden);
  const focused = await browser.evaluate(
    () => document.activeElement === window.aireRectangle.terminal.textarea,
  );
  check('the keyboard goes back to the terminal', focused);
  await browser.type('2\n3\nn\n');
  state = await settled(browser, (s) => !s.running);
  check('the second run ends as the first', json(state.statuses) === json([1, 1]), json(state.statuses));
  if (browser.beforeLoad !== undefined) {
    const counts = await browser.evaluate(() => window.wasmCounts);
    check(
      'a restart compiles nothing again: one compilation, an instance a run',
      counts.compiled === 1 && counts.instantiated === 2,
      json(counts),
    );
  }

  // A run that its WebAssembly stops ends with status 139, as a segmentation fault ends a
  // program, instead of leaving the page waiting: the error as the engine raises it.
  await freshPage(browser);
  await browser.evaluate(() =>
    window.dispatchEvent(
      new ErrorEvent('error', { error: new WebAssembly.RuntimeError('memory access out of bounds') }),
    ),
  );
  state = await settled(browser, (s) => !s.running);
  check(
    'a run its WebAssembly stops ends with status 139, the page offering to start again',
    json(state.statuses) === json([139]) &&
      (await browser.evaluate(screenText)).includes('code de retour 139'),
    json(state.statuses),
  );

  // Keys typed at once after the Enter that starts a run again, before the program has written
  // anything (its clearing of the screen, then its prompt): their echo comes after the prompt.
  await freshPage(browser);
  await browser.type('2\n3\nn\n');
  await settled(browser, (s) => !s.running);
  await browser.evaluate(() => {
    const { terminal } = window.aireRectangle;
    terminal.focus();
    terminal.input('\r');
    terminal.input('5');
    terminal.input('\r');
  });
  await settled(browser, (s) => s.running && s.waiting && s.written.includes(heightPrompt));
  check(
    'keys typed the moment a run starts again are echoed after its prompt',
    json(await browser.evaluate(viewportText)) === json([`${basePrompt}5`, heightPrompt.trimEnd()]),
    json(await browser.evaluate(viewportText)),
  );
  // Likewise what comes after that Enter in one piece (a paste, a phone's keyboard's text).
  await browser.type('1\nn\n');
  await settled(browser, (s) => !s.running);
  await browser.evaluate(() => window.aireRectangle.terminal.paste('\n6\n'));
  await settled(browser, (s) => s.running && s.waiting && s.written.includes(heightPrompt));
  check(
    'what comes after the Enter that starts a run again is typed into it',
    json(await browser.evaluate(viewportText)) === json([`${basePrompt}6`, heightPrompt.trimEnd()]),
    json(await browser.evaluate(viewportText)),
  );

  // Keys typed ahead of the end: lines the program did not read, a line not ended, an Enter
  // after N. The Enter starts the next run at once; the finished run stays readable, and the
  // new run reads nothing that was typed for the old one.
  await freshPage(browser);
  await browser.evaluate(() => window.aireRectangle.terminal.paste('2\n7\nn\n9\n12'));
  await settled(browser, (s) => !s.running);
  await browser.evaluate(() => window.aireRectangle.terminal.focus());
  await browser.type('\n');
  await settled(browser, (s) => s.running && s.waiting);
  await browser.type('5\n');
  await settled(browser, waitingOrEnded);
  const viewport = await browser.evaluate(viewportText);
  await browser.type('1\n');
  state = await settled(browser, waitingOrEnded);
  check(
    'a restart reads nothing typed for the run before',
    json(viewport) === json([`${basePrompt}5`, heightPrompt.trimEnd()]) &&
      state.written.includes(resultLine(5)),
    `${json(viewport)} ${json(state.written)}`,
  );
  check(
    'and the run before stays readable above it',
    (await browser.evaluate(screenText)).includes(resultLine(14)),
  );

  // One write of the output before each wait, none between.
  await freshPage(browser);
  await browser.type('abc\n-2\n3\n4\nx\nn\n');
  state = await settled(browser, (s) => !s.running);
  const kinds = state.events
    .filter((event) => event.enter === undefined)
    .map((event) => (event.read !== undefined ? 'read' : `write${event.stream}`));
  const between = kinds
    .join(' ')
    .split('read')
    .map((run) => run.trim());
  check(
    'one write before each wait, none between',
    between.slice(0, -1).every((run) => run === 'write1'),
    kinds.join(' '),
  );

  // No request at all: no resource was fetched, none was refused.
  const resources = await browser.evaluate(() => performance.getEntriesByType('resource').length);
  const refused = await browser.evaluate(() => window.aireRectangle.record.refused);
  check(
    'the page makes no request',
    resources === 0 && refused === 0,
    `${resources} fetched, ${refused} refused`,
  );
  // The policy as the page has it, to the letter.
  const policy = await browser.evaluate(() =>
    document.querySelector('meta[http-equiv="Content-Security-Policy"]').getAttribute('content'),
  );
  check(
    "the page's policy allows nothing but what it needs",
    policy === pagePolicy(),
    `${policy}\n  expected ${pagePolicy()}`,
  );
  const title = await browser.evaluate(() => [document.documentElement.lang, document.title]);
  check(
    'the page is in French and its title says what it is',
    title[0] === 'fr' && title[1].includes("l'aire d'un rectangle"),
    json(title),
  );
  const reader = await browser.evaluate(() => document.querySelector('.xterm-accessibility') !== null);
  check("the screen's text is in the DOM for a screen reader", reader);
  // The terminal's own words for a screen reader, in the page's language.
  const label = await browser.evaluate(() =>
    document.querySelector('.xterm-helper-textarea').getAttribute('aria-label'),
  );
  check("a screen reader names the terminal's input in French", label === 'Saisie du terminal', json(label));

  // What a screen reader is told: each prompt, each answer and each result once, in order,
  // whatever the keyboard. Here a phone's, whose edits send no key, with a word replaced; the
  // page's height changed alone, as a keyboard that resizes the page does, then its width. What
  // the page's live regions hold, then every line added to them from then on.
  await freshPage(browser);
  await browser.evaluate(() => {
    const told = (node) => {
      const region = (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement)?.closest(
        '[aria-live]',
      );
      return region && region.getAttribute('aria-live') !== 'off' && !region.closest('[aria-hidden="true"]');
    };
    const linesOf = (text) => text.split('\n').filter((line) => line.trim() !== '');
    window.toldLines = [...document.querySelectorAll('[aria-live]')]
      .filter(told)
      .flatMap((region) => linesOf(region.textContent));
    window.toldWatch = new MutationObserver((records) => {
      for (const record of records) {
        if (told(record.target)) {
          for (const node of record.addedNodes) {
            window.toldLines.push(...linesOf(node.textContent));
          }
        }
      }
    });
    window.toldWatch.observe(document.body, { subtree: true, childList: true });
  });
  await browser.evaluate(phoneEdit, [
    ['compose', '3'],
    ['commit', '3'],
    ['reopen', '3'],
    ['compose', '2.5'],
    ['commit', '2.5'],
    ['insertLineBreak'],
  ]);
  await settled(browser, waitingOrEnded);
  const rowsBefore = await browser.evaluate(() => window.aireRectangle.terminal.rows);
  await browser.evaluate(() => {
    const box = document.getElementById('terminal');
    box.style.flex = 'none';
    box.style.height = `${box.clientHeight / 2}px`;
  });
  await waitFor(
    browser,
    (rows) => window.aireRectangle.terminal.rows < rows,
    rowsBefore,
    'the terminal lost rows',
  );
  const redrawnForHeight = await browser.evaluate(() => window.aireRectangle.record.redraws);
  await browser.evaluate(phoneEdit, [
    ['insert', '4'],
    ['insert', '\n'],
  ]);
  await settled(browser, waitingOrEnded);
  await boxOfColumns(browser, 40);
  await settled(browser, waitingOrEnded);
  const redrawnForWidth = await browser.evaluate(() => window.aireRectangle.record.redraws);
  check(
    'a change of height alone redraws nothing; one of width redraws the line',
    redrawnForHeight === 0 && redrawnForWidth === 1,
    json({ redrawnForHeight, redrawnForWidth }),
  );
  await browser.evaluate(phoneEdit, [
    ['insert', 'n'],
    ['insert', '\n'],
  ]);
  await settled(browser, (s) => !s.running);
  const told = await browser.evaluate(() => window.toldLines);
  const dialogueTold = [
    basePrompt.trim(),
    '2.5',
    heightPrompt.trim(),
    '4',
    resultLine(10).trim(),
    repeatQuestion.trim(),
    'n',
    'Programme terminé, code de retour 1. Appuyez sur Entrée pour recommencer.',
  ];
  check(
    "a screen reader is told each prompt, answer and result once, in order, with a phone's keyboard",
    json(told) === json(dialogueTold),
    `${json(told)}\n  expected ${json(dialogueTold)}`,
  );
  // What a screen reader is given, as the engine's accessibility tree has it (Chromium's).
  if (browser.accessibleText) {
    await freshPage(browser);
    await browser.type('abc\n');
    await settled(browser, waitingOrEnded);
    // The tree follows the screen a moment later.
    const given = (text) => text.includes(notANumber) && text.includes(`${basePrompt}abc`);
    let heard = '';
    const bound = Date.now() + 20000; // a bound for a busy machine, not a wait
    while (!given(heard) && Date.now() < bound) {
      await sleep(100);
      heard = await browser.accessibleText();
    }
    check('a screen reader is given each message and prompt', given(heard), heard.slice(0, 600));
  }
}

// The policy the page is made with: its one script by its hash, WebAssembly, the terminal's own
// styles, its inline icon; no connection, no other source.
// The page's policy: its two scripts by their hashes, worked out here from the page's own text
// (the one that starts the program, and the terminal's, kept as a block of text until it runs).
function pagePolicy() {
  const page = readFileSync(pagePath, 'utf8');
  const scripts = [
    /<script>([^]*?)<\/script>/,
    /<script type="text\/plain" id="terminal-code">([^]*?)<\/script>/,
  ];
  const hashes = scripts.map(
    (block) => `'sha256-${createHash('sha256').update(block.exec(page)[1]).digest('base64')}'`,
  );
  return (
    `default-src 'none'; script-src ${hashes.join(' ')} 'wasm-unsafe-eval'; ` +
    "style-src 'unsafe-inline'; connect-src 'none'; img-src data:; font-src 'none'; base-uri 'none'; " +
    "form-action 'none'"
  );
}

// The page served over http from 127.0.0.1, as from any web host: every request it makes is
// counted, and only the page itself may be asked for. Over a slow network (`slowly`), the page
// stops coming for 2.5 s in the middle of the terminal's script, long after the first prompt.
async function servedPage(slowly = false) {
  const requests = [];
  const page = readFileSync(pagePath);
  const server = createHttpServer((request, response) => {
    requests.push(request.url);
    if (request.url === '/page.html') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      const cut = slowly ? page.indexOf('id="terminal-code">') + 20000 : page.length;
      response.write(page.subarray(0, cut));
      setTimeout(() => response.end(page.subarray(cut)), slowly ? 2500 : 0);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/page.html`,
    requests,
    close: () => server.close(),
  };
}

async function overHttp(browser) {
  const served = await servedPage();
  try {
    pageUrl = served.url;
    await freshPage(browser);
    await browser.type('2\n3\nn\n');
    const state = await settled(browser, (s) => !s.running);
    check(
      'over http the dialogue is whole',
      state.statuses[0] === 1 && state.written.includes('est de: 6\n'),
    );
    await sleep(1000);
    const refused = await browser.evaluate(() => window.aireRectangle.record.refused);
    check(
      'over http the page asks for nothing but itself, and its policy refuses nothing',
      json(served.requests) === json(['/page.html']) && refused === 0,
      `${json(served.requests)}, ${refused} refused`,
    );
  } finally {
    served.close();
  }
  // Over a slow network, as a phone's may be: the terminal starts once its script has come
  // whole, whatever the page's timers said before.
  const slow = await servedPage(true);
  try {
    pageUrl = slow.url;
    await browser.open(pageUrl);
    await settled(browser, waitingOrEnded, 30);
    await browser.type('2\n3\nn\n');
    const state = await settled(browser, (s) => !s.running);
    check(
      'a page that comes slowly starts its terminal once it has come whole',
      state.statuses[0] === 1 && state.written.includes('est de: 6\n'),
    );
  } finally {
    slow.close();
  }
}

// The terminal's box made as wide as `columns` of its cells, as a window turned or resized
// makes it: the page fits the terminal to its box, with a scroll bar's room beside it.
async function boxOfColumns(browser, columns) {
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
async function waitFor(browser, holds, value, what) {
  const bound = Date.now() + 20000;
  while (!(await browser.evaluate(holds, value))) {
    if (Date.now() > bound) {
      throw new Error(`${what}: not within 20 s`);
    }
    await sleep(10);
  }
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

async function phone(browser) {
  await browser.resize(375, 667);
  // In Chromium, a phone's screen as a phone lays a page out: without the page's viewport, at 980
  // pixels, shrunk to fit.
  if (browser.protocol !== undefined) {
    await browser.protocol('Emulation.setDeviceMetricsOverride', {
      width: 375,
      height: 667,
      deviceScaleFactor: 2,
      mobile: true,
    });
  }
  await freshPage(browser);
  await browser.type('2.5\n4\nn\n');
  const state = await settled(browser, (s) => !s.running);
  const layout = await browser.evaluate(() => ({
    scroll: document.documentElement.scrollWidth,
    width: window.innerWidth,
    columns: window.aireRectangle.terminal.cols,
  }));
  check("at a phone's width the page does not scroll sideways", layout.scroll <= layout.width, json(layout));
  check(
    "at a phone's width the terminal fits the prompt",
    layout.columns >= 34 && layout.columns < 60,
    json(layout),
  );
  check(
    "at a phone's width the dialogue is whole",
    state.statuses[0] === 1 && state.written.includes('est de: 10\n'),
  );
  // The end line is broken between words, each row within the width.
  const rows = (await browser.evaluate(screenText)).split('\n');
  const ending = rows.slice(rows.findIndex((row) => row.includes('Programme terminé')));
  const words = ' Programme terminé, code de retour 1. Appuyez sur Entrée pour recommencer.'.split(' ');
  check(
    "at a phone's width the end line breaks between its words",
    ending.length > 1 &&
      ending.every((row) => row.length <= layout.columns) &&
      ending.join(' ').trim().split(/ +/).join(' ') === words.join(' ').trim(),
    json(ending),
  );
  // An on-screen keyboard over the lower half of the page, as Safari's lays itself over it (the
  // visual viewport, the part left visible, shrinks; the page does not): from the fifth
  // calculation on, the prompt would be under it. The prompt stands above it.
  await freshPage(browser);
  await browser.type('2\n3\no\n'.repeat(5));
  await settled(browser, waitingOrEnded);
  // Over half the page, as a phone held upright; over three quarters, as one turned.
  for (const part of [2, 4]) {
    const rowsBefore = await browser.evaluate(() => window.aireRectangle.terminal.rows);
    const left = await browser.evaluate((divided) => {
      const height = Math.floor(window.innerHeight / divided);
      Object.defineProperty(window.visualViewport, 'height', { get: () => height, configurable: true });
      window.visualViewport.dispatchEvent(new Event('resize'));
      return height;
    }, part);
    await waitFor(
      browser,
      (rows) => window.aireRectangle.terminal.rows < rows,
      rowsBefore,
      'the terminal lost rows',
    );
    await settled(browser, waitingOrEnded);
    const prompt = await browser.evaluate(() => {
      const { terminal } = window.aireRectangle;
      const box = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
      const row = box.height / terminal.rows;
      const cursor = terminal.buffer.active.cursorY;
      return {
        bottom: box.top + (cursor + 1) * row,
        row: terminal.buffer.active.getLine(terminal.buffer.active.baseY + cursor).translateToString(true),
      };
    });
    check(
      `with a keyboard over all but the top ${left} px of the page, the prompt stands above it`,
      prompt.bottom <= left && prompt.row.startsWith(basePrompt.trim()),
      json({ prompt, left }),
    );
  }
  // The keyboard put away: the page as it was.
  const rowsUnder = await browser.evaluate(() => window.aireRectangle.terminal.rows);
  await browser.evaluate(() => {
    delete window.visualViewport.height;
    window.visualViewport.dispatchEvent(new Event('resize'));
  });
  await waitFor(
    browser,
    (rows) => window.aireRectangle.terminal.rows > rows,
    rowsUnder,
    'the terminal got its rows back',
  );
  const back = await browser.evaluate(() => ({
    note: document.querySelector('.note').getBoundingClientRect().height > 0,
    height: document.documentElement.style.height,
  }));
  check('the keyboard put away, the page is as it was', back.note && back.height === '', json(back));

  // Whoever asks for less motion gets a cursor that does not blink (where the engine's driver
  // can ask for it).
  if (browser.reduceMotion) {
    await browser.reduceMotion(true);
    await freshPage(browser);
    const still = await browser.evaluate(() => window.aireRectangle.terminal.options.cursorBlink);
    await browser.reduceMotion(false);
    await freshPage(browser);
    const blinking = await browser.evaluate(() => window.aireRectangle.terminal.options.cursorBlink);
    check(
      'the cursor blinks, but not for whoever asks for less motion',
      still === false && blinking === true,
      json({ still, blinking }),
    );
  }
}

// ---- A phone's keyboard, dictation and input methods. ----

// Edits of the terminal's text area as a phone's keyboard makes them, run in the page: its text
// changed, then the events that say so. Each engine takes them; Chromium also gets the real ones
// from its own protocol below.
function phoneEdit(steps) {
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

// The first row in view and the row where the view would be at the bottom.
const scrolledView = () => {
  const buffer = window.aireRectangle.terminal.buffer.active;
  return { top: buffer.viewportY, bottom: buffer.baseY };
};

// The lines that the page sent to the program in this run, and the rows of its screen.
const sentAndShown = () => ({
  sent: window.aireRectangle.record.events.filter((event) => event.sent).flatMap((event) => event.sent),
  rows: (() => {
    const buffer = window.aireRectangle.terminal.buffer.active;
    const rows = [];
    for (let i = 0; i < buffer.length; i++) {
      rows.push(buffer.getLine(i).translateToString(true).trimEnd());
    }
    return rows.filter((row) => row !== '');
  })(),
});

// A case of phone typing: on a fresh page, each of `lines` types, when the program waits; then
// the program must have got `sent`, and the screen must show each of `rows`, as typed, the same
// that was sent.
async function phoneCase(browser, name, lines, sent, rows) {
  await freshPage(browser);
  for (const type of [lines].flat()) {
    await type();
    await sleep(50);
    await settled(browser, waitingOrEnded);
  }
  const got = await browser.evaluate(sentAndShown);
  check(`${name}: the program got ${json(sent)}`, json(got.sent) === json(sent), json(got.sent));
  check(
    `${name}: the screen shows what was sent`,
    rows.every((row) => got.rows.includes(row)),
    `${json(got.rows)}\n  expected among them ${json(rows)}`,
  );
}

async function phoneKeyboard(browser) {
  const edits = (steps) => () => browser.evaluate(phoneEdit, steps);
  const perCharacter = (text) =>
    Array.from(text).flatMap((c) => [
      ['compose', c],
      ['commit', c],
    ]);
  await phoneCase(
    browser,
    'one composition a character, committed at once',
    [edits([...perCharacter('2.5'), ['insert', '\n']]), edits([...perCharacter('4'), ['insertLineBreak']])],
    ['2.5\n', '4\n'],
    [`${basePrompt}2.5`, `${heightPrompt}4`],
  );
  await phoneCase(
    browser,
    'a word composed as it grows, then replaced by a suggestion',
    edits([
      ['compose', '2'],
      ['compose', '2.'],
      ['compose', '2.5'],
      ['commit', '2.5'],
      ['reopen', '2.5'],
      ['compose', '2.6'],
      ['commit', '2.6'],
      ['insertParagraph'],
    ]),
    ['2.6\n'],
    [`${basePrompt}2.6`],
  );
  // Whatever is no edit keeps the line: a blur and a focus, a tap on the terminal.
  for (const between of ['blur', 'tap']) {
    await phoneCase(
      browser,
      `a word committed, a ${between}, then a letter`,
      edits([
        ['compose', '2'],
        ['compose', '2.'],
        ['compose', '2.5'],
        ['commit', '2.5'],
        [between],
        ['compose', '5'],
        ['commit', '5'],
        ['insert', '\n'],
      ]),
      ['2.55\n'],
      [`${basePrompt}2.55`],
    );
  }
  await phoneCase(
    browser,
    'a key of code 229, then its text',
    edits([
      ['key229'],
      ['insert', '2'],
      ['key229'],
      ['insert', '.'],
      ['key229'],
      ['insert', '5'],
      ['key229'],
      ['insert', '\n'],
    ]),
    ['2.5\n'],
    [`${basePrompt}2.5`],
  );
  await phoneCase(
    browser,
    'Backspace as an erase of the text area',
    edits([
      ['insert', '2.7'],
      ['key229'],
      ['erase'],
      ['key229'],
      ['erase'],
      ['insert', '.5'],
      ['insertLineBreak'],
    ]),
    ['2.5\n'],
    [`${basePrompt}2.5`],
  );
  await phoneCase(
    browser,
    'a reopened answer shortened by Backspace',
    [
      edits([['insert', '2\n']]),
      edits([['insert', '3\n']]),
      edits([
        ['compose', 'no'],
        ['commit', 'no'],
        ['reopen', 'no'],
        ['compose', 'n'],
        ['commit', 'n'],
        ['insert', '\n'],
      ]),
    ],
    ['2\n', '3\n', 'n\n'],
    [`${repeatQuestion}n`],
  );
  await phoneCase(
    browser,
    'Backspace as an edit with nothing left in the text area to erase',
    async () => {
      await browser.type('12');
      await browser.evaluate(phoneEdit, [['erase'], ['insert', '5\n']]);
    },
    ['15\n'],
    [`${basePrompt}15`],
  );
  const area = await browser.evaluate(() => {
    const { textarea } = window.aireRectangle.terminal;
    return ['autocomplete', 'autocorrect', 'autocapitalize', 'spellcheck'].map((name) =>
      textarea.getAttribute(name),
    );
  });
  // What each attribute means, whatever an engine's spelling of it: for capitals, off and none
  // are one value.
  const [completion, correction, capitals, spelling] = area;
  check(
    'the text area asks for no completion, correction or capitals',
    completion === 'off' &&
      correction === 'off' &&
      ['off', 'none'].includes(capitals) &&
      spelling === 'false',
    json(area),
  );

  // A tap gives the terminal the focus anew, which brings a phone's keyboard up again.
  await freshPage(browser);
  const focused = await browser.evaluate(() => {
    const { textarea } = window.aireRectangle.terminal;
    let focuses = 0;
    textarea.addEventListener('focus', () => focuses++);
    document.getElementById('terminal').dispatchEvent(new MouseEvent('click', { bubbles: true }));
    return { focuses, active: document.activeElement === textarea };
  });
  check(
    'a tap on the terminal gives it the focus anew',
    focused.focuses === 1 && focused.active,
    json(focused),
  );

  // Dictation after a run ended while a key was down, its release landing on the button.
  await freshPage(browser);
  await browser.evaluate(() => {
    const { textarea } = window.aireRectangle.terminal;
    textarea.dispatchEvent(new KeyboardEvent('keydown', { key: 'Control', ctrlKey: true, bubbles: true }));
  });
  await browser.press('Ctrl-C');
  await settled(browser, (state) => !state.running);
  await browser.evaluate(() => {
    document.activeElement.dispatchEvent(new KeyboardEvent('keyup', { key: 'Control', bubbles: true }));
    document.getElementById('restart').click();
  });
  await settled(browser, waitingOrEnded);
  await browser.insertText('7');
  await browser.evaluate(phoneEdit, [['insert', '\n']]);
  await settled(browser, waitingOrEnded);
  const dictated = await browser.evaluate(sentAndShown);
  check(
    'dictation is typed after a run ended with a key down',
    json(dictated.sent) === json(['7\n']),
    json(dictated.sent),
  );

  // The rows above, by Shift+PageUp, and back by Shift+PageDown, as in a terminal's window.
  await freshPage(browser);
  await browser.evaluate(() => window.aireRectangle.terminal.paste('x\n'.repeat(40)));
  await settled(browser, waitingOrEnded);
  await browser.press('Shift-PageUp');
  const up = await browser.evaluate(scrolledView);
  await browser.press('Shift-PageDown');
  const down = await browser.evaluate(scrolledView);
  const typedNothing = await browser.evaluate(sentAndShown);
  // The whole run is kept: its first prompt, 80 rows up.
  check(
    'the scrollback keeps every row of the run',
    typedNothing.rows.length > 80 && typedNothing.rows[0] === `${basePrompt}x`,
    json(typedNothing.rows.slice(0, 2)),
  );
  check(
    'Shift+PageUp scrolls back a page, Shift+PageDown forth, typing nothing',
    up.top < up.bottom && down.top === down.bottom && typedNothing.sent.length === 40,
    json({ up, down }),
  );
  // Scrolled back, text from a phone's keyboard or dictation brings the prompt back into view,
  // as a key does.
  await browser.press('Shift-PageUp');
  await browser.insertText('7');
  await settled(browser, waitingOrEnded);
  const broughtBack = await browser.evaluate(scrolledView);
  check(
    "scrolled back, the keyboard's text brings the prompt back into view",
    up.top < up.bottom && broughtBack.top === broughtBack.bottom,
    json({ up, broughtBack }),
  );

  if (browser.protocol !== undefined) {
    await realPhoneKeyboard(browser);
  }
}

// Chromium as an Android phone, 360 by 740 with touch, its keyboard's compositions and text
// sent as such a keyboard sends them, with no pause between them.
async function realPhoneKeyboard(browser) {
  const send = browser.protocol;
  await send('Emulation.setDeviceMetricsOverride', {
    width: 360,
    height: 740,
    deviceScaleFactor: 3,
    mobile: true,
  });
  await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const key229 = (type) =>
    send('Input.dispatchKeyEvent', {
      type,
      windowsVirtualKeyCode: 229,
      nativeVirtualKeyCode: 229,
      key: 'Unidentified',
    });
  const compose = (text) =>
    send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  const commit = (text) => send('Input.insertText', { text });
  const enter = () =>
    Promise.all([
      send('Input.dispatchKeyEvent', {
        type: 'keyDown',
        key: 'Enter',
        code: 'Enter',
        windowsVirtualKeyCode: 13,
        text: '\r',
      }),
      send('Input.dispatchKeyEvent', {
        type: 'keyUp',
        key: 'Enter',
        code: 'Enter',
        windowsVirtualKeyCode: 13,
      }),
    ]);
  const erase = () => browser.evaluate(() => document.execCommand('delete'));
  for (let round = 0; round < 5; round++) {
    await phoneCase(
      browser,
      `a phone's compositions, a character each, committed with no pause (round ${round + 1})`,
      () => Promise.all([...Array.from('2.5').flatMap((c) => [compose(c), commit(c)]), commit('\n')]),
      ['2.5\n'],
      [`${basePrompt}2.5`],
    );
  }
  await phoneCase(
    browser,
    "a phone's word replaced by its suggestion",
    async () => {
      await commit('2.5');
      await send('Input.imeSetComposition', {
        text: '2.6',
        selectionStart: 3,
        selectionEnd: 3,
        replacementStart: 0,
        replacementEnd: 3,
      });
      await commit('2.6');
      await enter();
    },
    ['2.6\n'],
    [`${basePrompt}2.6`],
  );
  await phoneCase(
    browser,
    "a phone's key of code 229, its text in a later task",
    async () => {
      for (const c of '2.5') {
        await key229('rawKeyDown');
        await sleep(5);
        await commit(c);
        await key229('keyUp');
      }
      await enter();
    },
    ['2.5\n'],
    [`${basePrompt}2.5`],
  );
  await phoneCase(
    browser,
    "a phone's Backspace, key 229 and an erase",
    async () => {
      await commit('2.7');
      for (let i = 0; i < 2; i++) {
        await key229('rawKeyDown');
        await sleep(5);
        await erase();
        await key229('keyUp');
      }
      await commit('.5');
      await commit('\n');
    },
    ['2.5\n'],
    [`${basePrompt}2.5`],
  );
  await phoneCase(
    browser,
    'a letter composed, then Enter at once',
    () => Promise.all([compose('é'), commit('é'), enter()]),
    ['é\n'],
    [`${basePrompt}é`],
  );
  // A finger's swipe down the terminal shows the rows above; Shift+PageUp and Shift+PageDown too.
  await freshPage(browser);
  await browser.evaluate(() => window.aireRectangle.terminal.paste('x\n'.repeat(40)));
  await settled(browser, waitingOrEnded);
  const view = () => browser.evaluate(scrolledView);
  const box = await browser.evaluate(() => {
    const { x, y, width, height } = document.getElementById('terminal').getBoundingClientRect();
    return { x: x + width / 2, y: y + height / 3, height };
  });
  const touch = (type, y) =>
    send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: box.x, y }] });
  await touch('touchStart', box.y);
  for (let step = 1; step <= 10; step++) {
    await touch('touchMove', box.y + (step * box.height) / 20);
  }
  await touch('touchEnd');
  await sleep(100);
  const swiped = await view();
  check('a swipe down the terminal scrolls back', swiped.top < swiped.bottom - 5, json(swiped));
}

// ---- The first prompt before the terminal, and the hand-over. ----

// Where the page's parts stand, and the top of the first row of text, in the plain text shown
// first or in the terminal.
const layoutNow = () => {
  const box = (element) => {
    const { x, y, width, height } = element.getBoundingClientRect();
    return [x, y, width, height].map(Math.round).join(' ');
  };
  const early = document.getElementById('early');
  const firstRow = early ?? document.querySelector('.xterm-rows > div');
  return {
    parts: ['h1', '.note', '#terminal', '#restart']
      .map((selector) => box(document.querySelector(selector)))
      .join(', '),
    firstRow: firstRow === null ? null : Math.round(firstRow.getBoundingClientRect().y),
    early: early === null ? null : early.textContent,
    terminal: window.aireRectangle !== undefined && early === null,
  };
};

// The page is opened, and typed into at once: the first prompt is there in plain text before the
// terminal, and what is typed before the terminal has taken over reaches the program in order,
// echoed once, with nothing on the page moved. Chromium is slowed down six times, so that the
// terminal comes late; keys sent to a browser wait while a script runs, and reach the terminal
// once its script has run: each engine says how many came before it.
async function firstSight(browser) {
  if (browser.protocol !== undefined) {
    await browser.protocol('Emulation.setCPUThrottlingRate', { rate: 6 });
  }
  await browser.open(pageUrl);
  let before = await browser.evaluate(layoutNow);
  const deadline = Date.now() + 10000;
  while (!before.terminal && !before.early?.includes('rectangle : ') && Date.now() < deadline) {
    before = await browser.evaluate(layoutNow);
  }
  // What a screen reader is given follows the page a moment later: asked again until it holds
  // the prompt, within a bound for a busy machine.
  let heard = null;
  if (browser.accessibleText !== undefined && !before.terminal) {
    const hears = (text) => text.includes(basePrompt.replace(/ : $/, ''));
    const bound = Date.now() + 20000;
    heard = await browser.accessibleText();
    while (!hears(heard) && Date.now() < bound) {
      await sleep(50);
      heard = await browser.accessibleText();
    }
  }
  // Typed however soon the terminal came: what the checks below wait for is what this typing
  // makes happen.
  await browser.type('2.5\n4\n');
  await settled(browser, (state) => state.waiting && state.written.includes('est de: 10'));
  await sleep(100);
  const after = await browser.evaluate(layoutNow);
  const got = await browser.evaluate(sentAndShown);
  const early = await browser.evaluate(() => window.aireRectangle.record.typedBeforeTerminal);
  if (browser.protocol !== undefined) {
    await browser.protocol('Emulation.setCPUThrottlingRate', { rate: 1 });
  }
  if (before.terminal) {
    // Too late to see the page's first moments: the rest of the dialogue still has to hold.
    console.log(`${engine}: the terminal was there before the first look: the first moments not seen`);
    check('the terminal took the page over', after.terminal);
    check('keys typed reach the program in order, echoed once', echoedOnce(got), json(got));
  } else {
    check(
      'the first prompt is shown in plain text before the terminal is there',
      before.early === basePrompt,
      json(before.early),
    );
    if (heard !== null) {
      check(
        'a screen reader hears the first prompt',
        heard.includes(basePrompt.replace(/ : $/, '')),
        json(heard),
      );
    }
    check('the terminal takes the page over, the plain text gone', after.terminal && after.early === null);
    check('keys typed at once reach the program in order, echoed once', echoedOnce(got), json(got));
    console.log(`${engine}: ${early} of the keys typed at once came before the terminal`);
    check(
      'nothing on the page moved when the terminal took over',
      before.parts === after.parts && Math.abs(before.firstRow - after.firstRow) <= 2,
      json({ before, after }),
    );
  }
  // Keys that come the moment the first prompt is shown, before the terminal's script has begun
  // (sent by a script of the test's own, run with the page's, where the engine's driver can).
  if (browser.beforeLoad !== undefined) {
    await browser.beforeLoad(() => {
      new MutationObserver((changes, observer) => {
        if (document.getElementById('early')?.textContent.includes('rectangle : ')) {
          observer.disconnect();
          for (const key of ['2', '.', '5', 'Enter', '4', 'Enter']) {
            window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
          }
        }
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    await browser.open(pageUrl);
    await settled(browser, (state) => state.waiting && state.written.includes('est de: 10'));
    const typedFirst = await browser.evaluate(sentAndShown);
    const kept = await browser.evaluate(() => window.aireRectangle.record.typedBeforeTerminal);
    check(
      'keys typed at the first prompt, before the terminal, reach the program in order, echoed once',
      kept === 6 && echoedOnce(typedFirst),
      json({ kept, typedFirst }),
    );
  }
}

// A base of 2.5 and a height of 4 sent, each shown once after its prompt.
const echoedOnce = (got) =>
  json(got.sent) === json(['2.5\n', '4\n']) &&
  got.rows.filter((row) => row === `${basePrompt}2.5`).length === 1 &&
  got.rows.filter((row) => row.startsWith(heightPrompt.trimEnd())).length === 1;

// Not a test: the timings that HACKING gives, printed, each the median of 9 loads. A cold load
// is a new tab in a browser that has started: the time from the start of its load to the first
// prompt on the screen (the start of the frame that draws it), to the page's first paint as the
// engine reports it (where it does), and to the terminal ready for typing (in Chromium, its processor also
// slowed down 4 and 6 times, as a slow phone's); then the same page loaded again in its tab, its
// code compiled already (a warm load); and from Enter to the area on the screen.
async function timings(browser) {
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const samples = 9;
  const rates = browser.protocol === undefined ? [1] : [1, 4, 6];
  for (const rate of rates) {
    const firsts = [];
    const readies = [];
    const painted = [];
    for (let i = 0; i < samples; i++) {
      await browser.newTab();
      if (rate > 1) {
        await browser.protocol('Emulation.setCPUThrottlingRate', { rate });
      }
      await freshPage(browser);
      const state = await browser.evaluate(() => ({
        first: window.aireRectangle.record.events.find((event) => event.stream === 1).drawn,
        ready: window.aireRectangle.record.terminalReady,
        painted: performance
          .getEntriesByType('paint')
          .find((entry) => entry.name === 'first-contentful-paint')?.startTime,
      }));
      firsts.push(state.first);
      readies.push(state.ready);
      painted.push(state.painted ?? NaN);
    }
    const slowed = rate > 1 ? `, the processor slowed down ${rate} times` : '';
    console.log(
      `${engine}: cold load${slowed}: first prompt on the screen ${median(firsts).toFixed(0)} ms after the start ` +
        `of the load (the frame that draws it), the page's first paint at ${median(painted).toFixed(0)} ms, ` +
        `the terminal ready at ${median(readies).toFixed(0)} ms (median of ${samples})`,
    );
  }
  if (rates.length > 1) {
    await browser.protocol('Emulation.setCPUThrottlingRate', { rate: 1 });
  }
  const firsts = [];
  const answers = [];
  for (let i = 0; i < samples; i++) {
    await freshPage(browser);
    await browser.type('2.5\n4\n');
    const state = await settled(browser, waitingOrEnded);
    const events = state.events;
    firsts.push(events.find((event) => event.stream === 1).drawn);
    const answer = events.findIndex((event) => event.text !== undefined && event.text.includes('est de:'));
    const enter = events
      .slice(0, answer)
      .reverse()
      .find((event) => event.enter !== undefined);
    answers.push(events[answer].drawn - enter.enter);
  }
  console.log(
    `${engine}: warm load: first prompt ${median(firsts).toFixed(0)} ms after the start of the load, ` +
      `area ${median(answers).toFixed(1)} ms after Enter (median of ${samples})`,
  );
  check('timings taken', firsts.length === samples);
}

// The memory of a process and all its descendants (the browser's processes), in MB: their
// resident set sizes added up, from /proc.
function treeMemory(root) {
  const children = new Map();
  const resident = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) {
      continue;
    }
    try {
      const status = readFileSync(`/proc/${entry}/status`, 'utf8');
      const parent = Number(/^PPid:\s+(\d+)/m.exec(status)[1]);
      const rss = /^VmRSS:\s+(\d+)/m.exec(status);
      resident.set(Number(entry), rss ? Number(rss[1]) : 0);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // gone since it was listed
    }
  }
  let total = 0;
  const pending = [root];
  while (pending.length > 0) {
    const pid = pending.pop();
    total += resident.get(pid) ?? 0;
    pending.push(...(children.get(pid) ?? []));
  }
  return total / 1024;
}

// Not a test: a pasted line of N digits, then the rest of a calculation: the time from the
// paste to the answer on the screen, and the browser's memory at its peak beyond what it held
// before the paste (sampled every 50 ms).
async function pasteTimings(browser, digits) {
  await freshPage(browser);
  await sleep(500);
  const before = treeMemory(browser.pid());
  let peak = before;
  const sampler = setInterval(() => {
    peak = Math.max(peak, treeMemory(browser.pid()));
  }, 50);
  const pasted = await browser.evaluate((n) => {
    const at = performance.now();
    window.aireRectangle.terminal.paste(`${'1'.repeat(n)}\n2\n3\nn\n`);
    return at;
  }, digits);
  const state = await settled(browser, (s) => !s.running, 900);
  clearInterval(sampler);
  const answer = state.events.find((event) => event.text !== undefined && event.text.includes('est de:'));
  console.log(
    `${engine}: a pasted line of ${digits} digits: the answer on the screen ` +
      `${(answer.drawn - pasted).toFixed(0)} ms after the paste, ${(peak - before).toFixed(0)} MB more memory at the peak`,
  );
  return state;
}

// A paste of many lines, a calculation each three (a base, a height, and O to go on): the time
// from the paste to the last answer on the screen, with the program waiting again; null if an
// answer is missing.
async function pastedLinesTime(browser, lines) {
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
    answers: window.aireRectangle.record.written.split('est de: 6').length - 1,
  }));
  return answers === lines / 3 ? Math.round(last.drawn - pasted) : null;
}

// Not a test: the same, printed.
async function pastedLinesTimings(browser, lines) {
  const millis = await pastedLinesTime(browser, lines);
  console.log(
    `${engine}: a paste of ${lines} lines: the last of its answers on the screen ${millis} ms after the paste`,
  );
  return millis !== null;
}

async function pasteTimingGroup(browser) {
  const digits = engine === 'chromium' ? [1000000, 10000000] : [1000000];
  for (const n of digits) {
    const state = await pasteTimings(browser, n);
    check(`the paste of ${n} digits timed`, state.statuses[0] === 1);
  }
  for (const lines of [100002, 1000002]) {
    check(`the paste of ${lines} lines timed`, await pastedLinesTimings(browser, lines));
  }
}

const groups = {
  dialogues,
  keys,
  typed,
  lifecycle,
  http: overHttp,
  layout,
  long_line: longLine,
  phone,
  phone_keyboard: phoneKeyboard,
  first_sight: firstSight,
  timings,
  paste_timings: pasteTimingGroup,
};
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
