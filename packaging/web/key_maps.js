// The page's keys: what a key typed before the terminal is there sends, as the terminal would
// send it, and what becomes of a key at the terminal. Plain functions of a key's name and its
// modifiers (a keyboard event's key, ctrlKey, shiftKey, altKey, metaKey and keyCode), with no
// page: the page gives them its keyboard events, the tests give them keys under node.
'use strict';
const KeyMaps = (() => {
  const controls = { Enter: '\r', Backspace: '\x7f', Tab: '\t' };

  // What a key sends to the terminal: Ctrl and a letter its control character, a character
  // itself, Enter, Backspace and Tab their controls. Null for any other key, and for the browser's
  // own shortcuts, which stay the browser's: Ctrl or Meta with anything else (Ctrl+Shift+C copies,
  // as in a terminal's window), Alt with Ctrl.
  function keyData(key) {
    if (key.ctrlKey && !key.altKey && !key.shiftKey && !key.metaKey && /^[a-z]$/i.test(key.key)) {
      return String.fromCharCode(key.key.toUpperCase().charCodeAt(0) - 0x40);
    }
    if (key.ctrlKey || key.metaKey) {
      return null;
    }
    if (Array.from(key.key).length === 1) {
      return key.key;
    }
    return controls[key.key] ?? null;
  }

  // Keys that type nothing at a terminal's prompt in the page: arrows, function and editing keys,
  // which would send escape sequences.
  const silentKeys = /^(Arrow|Page|Home$|End$|Insert$|Delete$|F[0-9]+$)/;

  // What becomes of a key at the terminal, `selection` saying whether text of it is selected:
  //   'scroll-up', 'scroll-down'  Shift+PageUp and Shift+PageDown scroll a page back or forth, as
  //                               in a terminal's window, typing nothing
  //   'browser'                   the browser's: Shift+Tab leaves the terminal for what comes
  //                               before it on the page; Ctrl-C with a selection copies it, as in
  //                               a browser's other terminals
  //   'nothing'                   an arrow, a function or an editing key: typed nothing
  //   'terminal'                  the terminal's, which sends what it types
  function terminalKeyAction(key, selection) {
    if (key.shiftKey && (key.key === 'PageUp' || key.key === 'PageDown')) {
      return key.key === 'PageUp' ? 'scroll-up' : 'scroll-down';
    }
    // By its code: WebKit names the key otherwise than Tab when Shift is down.
    if (key.keyCode === 9 && key.shiftKey) {
      return 'browser';
    }
    if (key.ctrlKey && !key.altKey && key.key.toLowerCase() === 'c' && selection) {
      return 'browser';
    }
    return silentKeys.test(key.key) ? 'nothing' : 'terminal';
  }

  // What a paste sends, as the terminal sends it: its line ends (CR LF, LF or CR) carriage
  // returns, as Enter's.
  function pastedData(text) {
    return text.replace(/\r?\n/g, '\r');
  }

  return { keyData, terminalKeyAction, pastedData };
})();
if (typeof module === 'object') {
  module.exports = KeyMaps;
}
