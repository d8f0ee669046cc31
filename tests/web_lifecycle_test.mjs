// The web edition's page from start to end and again, in Chromium, Firefox or WebKit:
//   node tests/web_lifecycle_test.mjs ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES
// GROUP: lifecycle (the end line, the restart, the results kept, one write per wait, no request,
// the policy, what a screen reader is told), http (the dialogue over http from a server on
// 127.0.0.1, and the page served slowly).
// Prints one line a check and "N passed, M failed"; exits 1 on any failure, 2 on a group it does not
// hold.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createServer as createHttpServer } from 'node:http';
import { inflateSync } from 'node:zlib';
import {
  pagePath,
  pageUrl,
  setPageUrl,
  sleep,
  clearScreen,
  basePrompt,
  heightPrompt,
  repeatQuestion,
  notANumber,
  resultLine,
  screenText,
  viewportText,
  settled,
  waitingOrEnded,
  freshPage,
  check,
  json,
  boxOfColumns,
  waitFor,
  phoneEdit,
  runGroups,
} from './support/web_page.mjs';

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
  // A phone's Enter, an edit with no key (a line break, or a line end in the text), starts it
  // again too.
  for (const enter of [['insertLineBreak'], ['insert', '\n']]) {
    await browser.type('1\nn\n');
    await settled(browser, (s) => !s.running);
    await browser.evaluate(() => window.aireRectangle.terminal.focus());
    await browser.evaluate(phoneEdit, [enter]);
    await settled(browser, (s) => s.running && s.waiting);
    check(
      `a phone's Enter (${enter.join(' ')}) starts the program again`,
      json(await browser.evaluate(viewportText)) === json([basePrompt.trimEnd()]),
      json(await browser.evaluate(viewportText)),
    );
    await browser.type('5\n');
    await settled(browser, (s) => s.running && s.waiting && s.written.includes(heightPrompt));
  }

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
  // The page tells its lines once a frame: the last of them a frame after the run's end.
  await waitFor(
    browser,
    (count) => window.toldLines.length >= count,
    dialogueTold.length,
    'the screen reader was told the whole dialogue',
  );
  const told = await browser.evaluate(() => window.toldLines);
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
  // In a browser without a decoder of compressed data or of base64 into bytes (Safari before
  // 16.4), where the engine's driver can take them away before the page runs: the page makes its
  // blocks whole itself, and the dialogue is as in any other.
  if (browser.beforeLoad !== undefined) {
    await browser.beforeLoad(() => {
      delete window.DecompressionStream;
      delete Uint8Array.fromBase64;
    });
    await freshPage(browser);
    const older = await browser.evaluate(
      () => typeof DecompressionStream === 'undefined' && typeof Uint8Array.fromBase64 === 'undefined',
    );
    await browser.type('2\n3\nn\n');
    const state = await settled(browser, (s) => !s.running);
    check(
      'with no decoder of its own, the browser runs the page, whole',
      older &&
        json(state.statuses) === json([1]) &&
        state.written === `${clearScreen}${basePrompt}${heightPrompt}${resultLine(6)}\n${repeatQuestion}`,
      json({ older, statuses: state.statuses, written: state.written }),
    );
  }
}

// The policy the page is made with: its three scripts by their hashes, worked out here from the
// page's own text, WebAssembly, the terminal's own styles, its inline icon; no connection, no
// other source.
function pagePolicy() {
  const page = readFileSync(pagePath, 'utf8');
  // Its scripts in their order: the one in its head that takes the keys, and the blocks of data
  // that it runs, made whole as the page makes them (base64 of zlib's format), the one that
  // starts the program and the terminal's.
  const scripts = [
    /<script>([^]*?)<\/script>/.exec(page)[1],
    ...['program-script', 'terminal-code'].map((block) => {
      const base64 = new RegExp(
        `<script type="application/octet-stream" id="${block}">([^]*?)</script>`,
      ).exec(page)[1];
      return inflateSync(Buffer.from(base64, 'base64')).toString('utf8');
    }),
  ];
  const hashes = scripts.map((text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`);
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
    setPageUrl(served.url);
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
    setPageUrl(slow.url);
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

await runGroups({ lifecycle, http: overHttp });
