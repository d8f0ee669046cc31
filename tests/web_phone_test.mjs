// The web edition's page on a phone, in Chromium, Firefox or WebKit: its width, an on-screen
// keyboard over it, and what a phone's keyboard, dictation and input methods send:
//   node tests/web_phone_test.mjs ENGINE GROUP PAGE DIALOGUES_JSON NODE_MODULES
// GROUP: phone, phone_keyboard.
// Prints one line a check and "N passed, M failed"; exits 1 on any failure, 2 on a group it does not
// hold.
import {
  sleep,
  basePrompt,
  heightPrompt,
  repeatQuestion,
  screenText,
  settled,
  waitingOrEnded,
  freshPage,
  check,
  json,
  waitFor,
  phoneEdit,
  sentAndShown,
  runGroups,
} from './support/web_page.mjs';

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

// The first row in view and the row where the view would be at the bottom.
const scrolledView = () => {
  const buffer = window.aireRectangle.terminal.buffer.active;
  return { top: buffer.viewportY, bottom: buffer.baseY };
};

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

await runGroups({ phone, phone_keyboard: phoneKeyboard });
