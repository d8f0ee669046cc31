// The browser engines the page's tests and its bench drive, each behind the same few calls
// (open, evaluate, type, press, resize, insertText, close, and what only an engine's driver can
// do): Chromium and Firefox through puppeteer-core (Firefox over WebDriver BiDi), WebKit through
// WebKitWebDriver and the MiniBrowser of WebKitGTK under a virtual X server.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// Chromium and Firefox through puppeteer-core (Firefox over WebDriver BiDi).
async function puppeteerBrowser(name, modules) {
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
    Home: 'Home',
    End: 'End',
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
    Home: '\uE011',
    End: '\uE010',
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

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The engine named (chromium, firefox or webkit), its driver's modules in `modules`.
export async function openBrowser(engine, modules) {
  return engine === 'webkit' ? webkitBrowser() : puppeteerBrowser(engine, modules);
}
