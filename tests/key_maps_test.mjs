// The page's keys under node: what a key typed before the terminal is there sends, and what
// becomes of a key at the terminal, each case a key with its modifiers.
//   node tests/key_maps_test.mjs
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const KeyMaps = require('../packaging/web/key_maps.js');

// A key as a keyboard event gives it: "Ctrl-Shift-c" is c with Ctrl and Shift down.
function key(name, keyCode = 0) {
  const parts = name.split('-');
  const modifiers = new Set(parts.length > 1 ? parts.slice(0, -1) : []);
  return {
    key: parts.length > 1 ? parts[parts.length - 1] : name,
    ctrlKey: modifiers.has('Ctrl'),
    shiftKey: modifiers.has('Shift'),
    altKey: modifiers.has('Alt'),
    metaKey: modifiers.has('Meta'),
    keyCode,
  };
}

test('a key typed before the terminal sends what the terminal would, or nothing', () => {
  const cases = [
    ['7', '7'],
    ['é', 'é'],
    ['Shift-A', 'A'],
    ['Enter', '\r'],
    ['Backspace', '\x7f'],
    ['Tab', '\t'],
    ['Ctrl-c', '\x03'],
    ['Ctrl-d', '\x04'],
    ['Ctrl-U', '\x15'],
    // The browser's own shortcuts stay the browser's.
    ['Ctrl-Shift-C', null],
    ['Ctrl-Shift-c', null],
    ['Meta-c', null],
    ['Ctrl-Alt-c', null],
    ['Ctrl-1', null],
    ['F5', null],
    ['ArrowLeft', null],
    ['Shift', null],
  ];
  assert.deepEqual(
    cases.map(([name]) => [name, KeyMaps.keyData(key(name))]),
    cases,
  );
});

test("a key at the terminal is scrolled by, left to the browser, typed nothing or the terminal's", () => {
  const cases = [
    ['Shift-PageUp', false, 'scroll-up'],
    ['Shift-PageDown', false, 'scroll-down'],
    ['PageUp', false, 'nothing'],
    ['ArrowLeft', false, 'nothing'],
    ['Home', false, 'nothing'],
    ['End', false, 'nothing'],
    ['Delete', false, 'nothing'],
    ['F1', false, 'nothing'],
    ['Ctrl-c', true, 'browser'],
    ['Ctrl-c', false, 'terminal'],
    ['Ctrl-C', true, 'browser'],
    ['7', false, 'terminal'],
    ['Enter', false, 'terminal'],
    ['Tab', false, 'terminal'],
  ];
  assert.deepEqual(
    cases.map(([name, selection]) => [name, selection, KeyMaps.terminalKeyAction(key(name), selection)]),
    cases,
  );
  // Shift+Tab by its code, whatever the engine names the key.
  assert.equal(KeyMaps.terminalKeyAction({ ...key('Shift-Unidentified'), keyCode: 9 }, false), 'browser');
});

test('a paste sends its line ends as carriage returns, as Enter', () => {
  const cases = [
    ['2\n3\n', '2\r3\r'],
    ['2\r\n3\r\n', '2\r3\r'],
    ['2\r3', '2\r3'],
    ['a\n\nb', 'a\r\rb'],
  ];
  assert.deepEqual(
    cases.map(([text]) => [text, KeyMaps.pastedData(text)]),
    cases,
  );
});
