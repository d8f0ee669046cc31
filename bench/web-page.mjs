// The web edition's page measured in Chromium, Firefox or WebKit, for bench/web-page: cold and
// warm loads, the first prompt, long pastes' times, memory and frame gaps, each beside its
// anchors taken in the same run (a floor page, the native program in tmux, an older page):
//   node bench/web-page.mjs ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES [PROGRAM [OLD_PAGE]]
// GROUP: timings, paste_timings. PROGRAM: the native program, run in tmux for the pastes' anchor.
// OLD_PAGE: an older release's page (1.4.0's), loaded and pasted into the same way. Prints its
// figures.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  engine,
  pageUrl,
  sleep,
  basePrompt,
  settled,
  waitingOrEnded,
  check,
  pasteText,
  runGroups,
} from '../tests/support/web_page.mjs';

const [program, oldPage] = process.argv.slice(7);
const oldUrl = oldPage === undefined ? undefined : pathToFileURL(oldPage).href;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ratio = (value, anchor) => (value / anchor).toFixed(2);

async function opened(browser, url) {
  await browser.open(url);
  await settled(browser, waitingOrEnded);
}

// Not a test: the timings that HACKING gives, printed, each the median of 9 loads. A cold load
// is a new tab in a browser that has started: the time from the start of its load to the page's
// first paint as the engine reports it (which shows the first prompt, from the page's markup),
// to the program's first write on the screen (the start of the frame that draws it) and to the
// terminal ready for typing (in Chromium, its processor also slowed down 4 and 6 times, as a
// slow phone's); then the same page loaded again in its tab, its code compiled already (a warm
// load); and from Enter to the area on the screen.
// The anchors beside each cold load, loaded the same way in turn with it: a floor page, the first
// prompt alone in a <pre>, its first paint the least any page showing the prompt could take; and
// the older page, if given, its first prompt on the screen (which its first write brings).
const floorPage = join(mkdtempSync(join(tmpdir(), 'floor-')), 'floor.html');
writeFileSync(
  floorPage,
  `<!DOCTYPE html>\n<html lang="fr">\n<head>\n<meta charset="utf-8">\n<title>plancher</title>\n</head>\n<body>\n<pre>${basePrompt}</pre>\n</body>\n</html>\n`,
);
const firstContentfulPaint = () =>
  performance.getEntriesByType('paint').find((entry) => entry.name === 'first-contentful-paint')?.startTime;
async function firstPaint(browser) {
  const bound = Date.now() + 10000;
  for (;;) {
    const painted = await browser.evaluate(firstContentfulPaint);
    if (painted !== undefined || Date.now() > bound) {
      return painted ?? NaN;
    }
    await sleep(20);
  }
}
const firstWriteDrawn = () => window.aireRectangle.record.events.find((event) => event.stream === 1).drawn;

async function coldTab(browser, rate) {
  await browser.newTab();
  if (rate > 1) {
    await browser.protocol('Emulation.setCPUThrottlingRate', { rate });
  }
}

async function timings(browser) {
  const samples = 9;
  const rates = browser.protocol === undefined ? [1] : [1, 4, 6];
  for (const rate of rates) {
    const loads = { painted: [], first: [], ready: [], floor: [], old: [] };
    for (let i = 0; i < samples; i++) {
      await coldTab(browser, rate);
      await browser.open(pathToFileURL(floorPage).href);
      loads.floor.push(await firstPaint(browser));
      if (oldUrl !== undefined) {
        await coldTab(browser, rate);
        await opened(browser, oldUrl);
        loads.old.push(await browser.evaluate(firstWriteDrawn));
      }
      await coldTab(browser, rate);
      await opened(browser, pageUrl);
      const state = await browser.evaluate(() => ({
        first: window.aireRectangle.record.events.find((event) => event.stream === 1).drawn,
        ready: window.aireRectangle.record.terminalReady,
        painted: performance
          .getEntriesByType('paint')
          .find((entry) => entry.name === 'first-contentful-paint')?.startTime,
      }));
      loads.first.push(state.first);
      loads.ready.push(state.ready);
      loads.painted.push(state.painted ?? NaN);
    }
    const slowed = rate > 1 ? `, the processor slowed down ${rate} times` : '';
    const [page, floor] = [median(loads.painted), median(loads.floor)];
    const old =
      oldUrl === undefined
        ? ''
        : `; the older page's first prompt at ${median(loads.old).toFixed(0)} ms, ` +
          `the page's first paint ${ratio(page, median(loads.old))} times that`;
    console.log(
      `${engine}: cold load${slowed}: the page's first paint, with the first prompt, at ${page.toFixed(0)} ms ` +
        `after the start of the load, ${ratio(page, floor)} times the floor page's (${floor.toFixed(0)} ms, ` +
        `the prompt alone in a <pre>)${old}; the program's first write drawn at ${median(loads.first).toFixed(0)} ms, ` +
        `the terminal ready at ${median(loads.ready).toFixed(0)} ms (median of ${samples})`,
    );
  }
  if (rates.length > 1) {
    await browser.protocol('Emulation.setCPUThrottlingRate', { rate: 1 });
  }
  const firsts = [];
  const answers = [];
  for (let i = 0; i < samples; i++) {
    await opened(browser, pageUrl);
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

// Not a test: a paste, made in the page at `url`: the time from the paste to the last answer on
// the screen, with the program ended (the paste's last answer is N), the browser's memory at its
// peak beyond what it held before the paste (its processes' resident sizes, sampled every 50 ms),
// and the longest time between two frames that the page drew meanwhile (from a frame counter of
// its own, run in the page from the paste on).
async function measuredPaste(browser, url, text) {
  await opened(browser, url);
  await sleep(500);
  const before = treeMemory(browser.pid());
  let peak = before;
  const sampler = setInterval(() => {
    peak = Math.max(peak, treeMemory(browser.pid()));
  }, 50);
  // Each frame's start, from before the paste: the gaps counted are those from the paste on (the
  // text's own way into the page, from this script, is no part of it).
  await browser.evaluate(() => {
    const frames = { starts: [], stop: false };
    window.benchFrames = frames;
    const frame = (at) => {
      frames.starts.push(at);
      if (!frames.stop) {
        requestAnimationFrame(frame);
      }
    };
    requestAnimationFrame(frame);
  });
  // A paste as a person makes one, the browser's paste event with the text in its clipboard data.
  const pastedAt = await browser.evaluate(pasteText, text);
  // Only the page's few figures are asked for meanwhile, not its record of every write.
  const deadline = Date.now() + 900 * 1000;
  const answered = () => !window.aireRectangle.running() && window.aireRectangle.drawn();
  while (!(await browser.evaluate(answered))) {
    if (Date.now() > deadline) {
      throw new Error('the paste was not answered in 900 s');
    }
    await sleep(50);
  }
  clearInterval(sampler);
  const figures = await browser.evaluate((from) => {
    window.benchFrames.stop = true;
    let longest = 0;
    let last = from;
    for (const start of window.benchFrames.starts.filter((at) => at > from)) {
      longest = Math.max(longest, start - last);
      last = start;
    }
    const { record, terminal } = window.aireRectangle;
    return {
      last: record.events.findLast((event) => event.drawn !== undefined).drawn,
      longest,
      lines: record.lines,
      statuses: record.statuses,
      // What the jump scroll left out, in characters (none on a page without one).
      skipped: window.aireRectangle.skipped?.() ?? 0,
      columns: terminal.cols,
      rows: terminal.rows,
      scrollback: terminal.options.scrollback,
    };
  }, pastedAt);
  return {
    millis: Math.round(figures.last - pastedAt),
    memory: Math.round(peak - before),
    longestFrameGap: Math.round(figures.longest),
    lines: figures.lines,
    statuses: figures.statuses,
    skipped: figures.skipped,
    columns: figures.columns,
    rows: figures.rows,
    scrollback: figures.scrollback,
  };
}

// The anchor: the same paste into the native program in tmux, at the page's size, with the
// page's scrollback (a server of its own, its configuration none): the time from the paste to
// the program's end, which tmux sees once it has read every byte the program wrote, and the
// memory of tmux and the program at their peak beyond what they held before.
function tmuxPaste(text, columns, rows, scrollback) {
  const folder = mkdtempSync(join(tmpdir(), 'tmux-'));
  const tmux = (...words) =>
    execFileSync('tmux', ['-S', join(folder, 'socket'), '-f', '/dev/null', ...words], { encoding: 'utf8' });
  try {
    writeFileSync(join(folder, 'paste'), text);
    tmux(
      'start-server',
      ';',
      'set-option',
      '-g',
      'history-limit',
      String(scrollback),
      ';',
      'set-option',
      '-g',
      'remain-on-exit',
      'on',
      ';',
      'new-session',
      '-d',
      '-x',
      String(columns),
      '-y',
      String(rows),
      program,
    );
    const shown = () => tmux('capture-pane', '-p').includes(basePrompt.trimEnd());
    for (const bound = Date.now() + 10000; !shown(); ) {
      if (Date.now() > bound) {
        throw new Error('the program showed no prompt in tmux in 10 s');
      }
    }
    const server = Number(tmux('display-message', '-p', '#{pid}'));
    const before = treeMemory(server);
    let peak = before;
    tmux('load-buffer', join(folder, 'paste'));
    const start = performance.now();
    tmux('paste-buffer', '-d');
    for (
      const bound = Date.now() + 900 * 1000;
      tmux('display-message', '-p', '#{pane_dead}').trim() !== '1';

    ) {
      peak = Math.max(peak, treeMemory(server));
      if (Date.now() > bound) {
        throw new Error('the paste was not answered in tmux in 900 s');
      }
    }
    return { millis: Math.round(performance.now() - start), memory: Math.round(peak - before) };
  } finally {
    try {
      tmux('kill-server');
    } catch {
      // ended already
    }
    rmSync(folder, { recursive: true, force: true });
  }
}

// The line ends the program writes for the input, through a pipe: the page's count must be it.
const programLines = (input) =>
  spawnSync(program, { input, maxBuffer: 1 << 30 }).stdout.reduce(
    (count, byte) => count + (byte === 10 ? 1 : 0),
    0,
  );

// Each paste on the page, beside the same paste in tmux (if a program is given) and on the
// older page (if given, where it answers in minutes at most: not 10^6 lines, which took it more
// than 3 minutes, nor 10^7 digits).
async function pasteTimingGroup(browser) {
  const calculations = (n) => '2\n3\no\n'.repeat(n / 3 - 1) + '2\n3\nn\n';
  const pastes = [
    { what: 'a pasted line of 10^6 digits', text: '1'.repeat(1e6) + '\n2\n3\nn\n', old: true },
    ...(engine === 'chromium'
      ? [{ what: 'a pasted line of 10^7 digits', text: '1'.repeat(1e7) + '\n2\n3\nn\n' }]
      : []),
    { what: 'a paste of 10^5 lines (a calculation each three)', text: calculations(100002), old: true },
    { what: 'a paste of 10^6 lines', text: calculations(1000002) },
  ];
  for (const { what, text, old } of pastes) {
    const got = await measuredPaste(browser, pageUrl, text);
    const figures = (of) => `${of.millis} ms, +${of.memory} MB`;
    const anchors = [];
    if (program !== undefined) {
      const inTmux = tmuxPaste(text, got.columns, got.rows, got.scrollback);
      anchors.push(
        `tmux ${figures(inTmux)} (the page's time ${ratio(got.millis, inTmux.millis)} times tmux's)`,
      );
    }
    if (old && oldUrl !== undefined) {
      const before = await measuredPaste(browser, oldUrl, text);
      anchors.push(
        `the older page ${figures(before)}, ${before.longestFrameGap} ms at most between two frames ` +
          `(the page's time ${ratio(got.millis, before.millis)} times the older's)`,
      );
    }
    console.log(
      `${engine}: ${what}: the end on the screen ${figures(got)} at the peak, ` +
        `${got.longestFrameGap} ms at most between two frames, at ${got.columns} by ${got.rows}` +
        `, ${got.skipped} characters left out by the jump scroll` +
        (anchors.length > 0 ? `; ${anchors.join('; ')}` : ''),
    );
    check(`${what} answered`, got.statuses[0] === 1);
    if (program !== undefined) {
      check(`${what}: every line the program wrote`, got.lines === programLines(text), `${got.lines}`);
    }
  }
}

await runGroups({ timings, paste_timings: pasteTimingGroup });
