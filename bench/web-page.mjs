// The web edition's page measured in Chromium, Firefox or WebKit, for bench/web-page: cold and
// warm loads, the first prompt, long pastes' times and memory:
//   node bench/web-page.mjs ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES
// GROUP: timings, paste_timings. Prints its figures.
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  engine,
  sleep,
  basePrompt,
  settled,
  waitingOrEnded,
  freshPage,
  check,
  runGroups,
} from '../tests/support/web_page.mjs';

// Not a test: the timings that HACKING gives, printed, each the median of 9 loads. A cold load
// is a new tab in a browser that has started: the time from the start of its load to the first
// prompt on the screen (the start of the frame that draws it), to the page's first paint as the
// engine reports it (where it does), and to the terminal ready for typing (in Chromium, its processor also
// slowed down 4 and 6 times, as a slow phone's); then the same page loaded again in its tab, its
// code compiled already (a warm load); and from Enter to the area on the screen.
// The floor beside it: a page of the first prompt alone in a <pre>, loaded the same way, its first
// paint the least any page showing the prompt could take.
const floorPage = join(mkdtempSync(join(tmpdir(), 'floor-')), 'floor.html');
writeFileSync(
  floorPage,
  `<!DOCTYPE html>\n<html lang="fr">\n<head>\n<meta charset="utf-8">\n<title>plancher</title>\n</head>\n<body>\n<pre>${basePrompt}</pre>\n</body>\n</html>\n`,
);
async function firstPaint(browser) {
  const bound = Date.now() + 10000;
  for (;;) {
    const painted = await browser.evaluate(
      () =>
        performance.getEntriesByType('paint').find((entry) => entry.name === 'first-contentful-paint')
          ?.startTime,
    );
    if (painted !== undefined || Date.now() > bound) {
      return painted ?? NaN;
    }
    await sleep(20);
  }
}

async function timings(browser) {
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const samples = 9;
  const rates = browser.protocol === undefined ? [1] : [1, 4, 6];
  for (const rate of rates) {
    const firsts = [];
    const readies = [];
    const painted = [];
    const floor = [];
    for (let i = 0; i < samples; i++) {
      await browser.newTab();
      if (rate > 1) {
        await browser.protocol('Emulation.setCPUThrottlingRate', { rate });
      }
      await browser.open(pathToFileURL(floorPage).href);
      floor.push(await firstPaint(browser));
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
    const [page, least] = [median(painted), median(floor)];
    console.log(
      `${engine}: cold load${slowed}: the page's first paint, with the first prompt, at ${page.toFixed(0)} ms ` +
        `after the start of the load, ${(page / least).toFixed(2)} times the floor page's (${least.toFixed(0)} ms, ` +
        `the prompt alone in a <pre>); the program's first write drawn at ${median(firsts).toFixed(0)} ms, ` +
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

// Not a test: a paste, made in the page of `times` copies of `repeat` then `after` (a line of N
// digits then the rest of a calculation, or N lines, a calculation each three): the time from the
// paste to the last answer on the screen, the browser's memory at its peak beyond what it held
// before the paste (its processes' resident sizes, sampled every 50 ms), and the longest time
// between two frames that the page drew meanwhile (from a frame counter of its own, run in the
// page from the paste on).
async function measuredPaste(browser, { repeat, times, after }) {
  await freshPage(browser);
  await sleep(500);
  const before = treeMemory(browser.pid());
  let peak = before;
  const sampler = setInterval(() => {
    peak = Math.max(peak, treeMemory(browser.pid()));
  }, 50);
  const pasted = await browser.evaluate(
    (text) => {
      const frames = { last: performance.now(), longest: 0, stop: false };
      window.benchFrames = frames;
      const frame = (at) => {
        frames.longest = Math.max(frames.longest, at - frames.last);
        frames.last = at;
        if (!frames.stop) {
          requestAnimationFrame(frame);
        }
      };
      requestAnimationFrame(frame);
      const at = performance.now();
      window.aireRectangle.terminal.paste(text.repeat.repeat(text.times) + text.after);
      return at;
    },
    { repeat, times, after },
  );
  // Only the page's few figures are asked for meanwhile, not its record of every write.
  const deadline = Date.now() + 900 * 1000;
  const answered = () => {
    const page = window.aireRectangle;
    return (page.waiting() || !page.running()) && page.drawn();
  };
  while (!(await browser.evaluate(answered))) {
    if (Date.now() > deadline) {
      throw new Error('the paste was not answered in 900 s');
    }
    await sleep(50);
  }
  clearInterval(sampler);
  const figures = await browser.evaluate(() => {
    window.benchFrames.stop = true;
    const last = window.aireRectangle.record.events.findLast((event) => event.drawn !== undefined);
    const { record } = window.aireRectangle;
    return {
      last: last.drawn,
      longest: window.benchFrames.longest,
      lines: record.lines,
      statuses: record.statuses,
    };
  });
  return {
    millis: Math.round(figures.last - pasted),
    memory: Math.round(peak - before),
    longestFrameGap: Math.round(figures.longest),
    lines: figures.lines,
    statuses: figures.statuses,
  };
}

async function pasteTimingGroup(browser) {
  const digits = engine === 'chromium' ? [1000000, 10000000] : [1000000];
  for (const n of digits) {
    const got = await measuredPaste(browser, { repeat: '1', times: n, after: '\n2\n3\nn\n' });
    console.log(
      `${engine}: a pasted line of ${n} digits: the answer on the screen ${got.millis} ms after the paste, ` +
        `${got.memory} MB more memory at the peak, ${got.longestFrameGap} ms at most between two frames`,
    );
    check(`the paste of ${n} digits timed`, got.statuses[0] === 1);
  }
  for (const lines of [100002, 1000002]) {
    const got = await measuredPaste(browser, { repeat: '2\n3\no\n', times: lines / 3, after: '' });
    console.log(
      `${engine}: a paste of ${lines} lines: the last of its answers on the screen ${got.millis} ms after the paste, ` +
        `${got.memory} MB more memory at the peak, ${got.longestFrameGap} ms at most between two frames`,
    );
    check(`the paste of ${lines} lines timed`, got.lines === (2 * lines) / 3);
  }
}

await runGroups({ timings, paste_timings: pasteTimingGroup });
