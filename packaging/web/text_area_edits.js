// What the edits of the terminal's text area type. A phone's keyboard, dictation and input methods
// send no keys that say what they type: they edit the text area's text. Each edit types what it
// changed there: what it erased as erases (DEL, as Backspace sends), what it added as typing, a
// line end as Enter. The page keeps a copy of the text as it last took it, and takes it again,
// typing nothing, whenever the text changes otherwise than by an edit (a blur, a focus, the
// browser or the terminal emptying it): only an edit types. Plain functions on that copy, with no
// page: the page's console gives them the text area's text, the tests give them texts under node.
'use strict';
const TextAreaEdits = (() => {
  function newTextAreaCopy() {
    return { text: '' };
  }

  // The text area's text is now `now` after an edit: returns what the edit typed ('' for none).
  function typedByEdit(copy, now) {
    const before = copy.text;
    let common = 0;
    const shorter = Math.min(now.length, before.length);
    while (common < shorter && now.charCodeAt(common) === before.charCodeAt(common)) {
      common++;
    }
    // Never half a surrogate pair.
    if (common > 0 && (now.charCodeAt(common - 1) & 0xfc00) === 0xd800) {
      common--;
    }
    const erased = Array.from(before.slice(common)).length;
    const added = now.slice(common).replace(/\r\n?/g, '\n');
    copy.text = now;
    return '\x7f'.repeat(erased) + added;
  }

  // The text area's text is now `now` by something that is no edit: taken as it is, typing nothing.
  function retaken(copy, now) {
    copy.text = now;
  }

  return { newTextAreaCopy, typedByEdit, retaken };
})();
if (typeof module === 'object') {
  module.exports = TextAreaEdits;
}
