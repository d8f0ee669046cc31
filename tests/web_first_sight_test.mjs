// The web edition's page in its first moments, in Chromium, Firefox or WebKit: the first prompt
// before the terminal, and the hand-over with nothing typed lost:
//   node tests/web_first_sight_test.mjs ENGINE first_sight PAGE DIALOGUES_JSON NODE_MODULES
// Prints one line a check and "N passed, M failed"; exits 1 on any failure, 2 on a group it does not
// hold.
import { readFileSync } from 'node:fs';
import {
  engine,
  pageUrl,
  pagePath,
  clearScreen,
  freshPage,
  sleep,
  basePrompt,
  heightPrompt,
  settled,
  check,
  json,
  sentAndShown,
  runGroups,
} from './support/web_page.mjs';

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
  // The first frame that shows the first prompt, from the markup, comes before the program's
  // script has run (by a script of the test's own, run with the page's, where the engine's driver
  // can): the first paint does not wait for it.
  if (browser.beforeLoad !== undefined) {
    await browser.beforeLoad(() => {
      const frame = () => {
        if (document.getElementById('early')?.textContent.includes('rectangle : ')) {
          window.promptFirstDrawn = { programRan: typeof createAireRectangle !== 'undefined' };
        } else {
          requestAnimationFrame(frame);
        }
      };
      requestAnimationFrame(frame);
    });
    await freshPage(browser);
    const drawn = await browser.evaluate(() => window.promptFirstDrawn);
    check(
      "the first frame with the first prompt is drawn before the program's script runs",
      drawn?.programRan === false,
      json(drawn),
    );
  }
  // The first screen in the page's markup, which the first paint shows before any script has run,
  // is the program's own first write as the page shows it before the terminal (its clearing
  // taken out): the build wrote it from the program.
  const markup = /<pre id="early"[^>]*>([^<]*)<\/pre>/
    .exec(readFileSync(pagePath, 'utf8'))[1]
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&amp;/g, '&');
  await freshPage(browser);
  const firstWrite = await browser.evaluate(
    () => window.aireRectangle.record.events.find((event) => event.stream === 1).text,
  );
  check(
    "the first screen in the page's markup is the program's first write",
    firstWrite === `${clearScreen}${markup}` && markup === basePrompt,
    json({ markup, firstWrite }),
  );
}

// A base of 2.5 and a height of 4 sent, each shown once after its prompt.
const echoedOnce = (got) =>
  json(got.sent) === json(['2.5\n', '4\n']) &&
  got.rows.filter((row) => row === `${basePrompt}2.5`).length === 1 &&
  got.rows.filter((row) => row.startsWith(heightPrompt.trimEnd())).length === 1 &&
  got.rows.includes(`${heightPrompt}4`);

await runGroups({ first_sight: firstSight });
