// What the edits of the page's text area type, under node: each case a series of changes of the
// text area's text, by an edit (as a phone's keyboard, dictation or an input method makes them)
// or by something that is no edit (a blur, a focus, the browser emptying the text area), and what
// the program's line must then be, once the line discipline has taken what they typed.
//   node tests/text_area_edits_test.mjs
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const TextAreaEdits = require('../packaging/web/text_area_edits.js');
const LineDiscipline = require('../packaging/web/line_discipline.js');

// The changes: ['edit', TEXT] (the text area's text after an edit) or ['other', TEXT] (after
// something else); what they typed, and the line that the discipline then holds.
const cases = [
  {
    name: 'a word composed as it grows, then committed',
    changes: [
      ['edit', '2'],
      ['edit', '2.'],
      ['edit', '2.5'],
    ],
    typed: '2.5',
    line: '2.5',
  },
  {
    name: 'a word reopened and replaced by a suggestion',
    changes: [
      ['edit', '2.5'],
      ['edit', '2.6'],
    ],
    typed: '2.5\x7f6',
    line: '2.6',
  },
  {
    name: 'an erase of the last character',
    changes: [
      ['edit', '2.7'],
      ['edit', '2.'],
      ['edit', '2.5'],
    ],
    typed: '2.7\x7f5',
    line: '2.5',
  },
  {
    name: 'a blur that empties the text area, then a letter',
    changes: [
      ['edit', '2.5'],
      ['other', ''],
      ['edit', '5'],
    ],
    typed: '2.55',
    line: '2.55',
  },
  {
    name: 'a focus that gives the text area back another text, then an erase and a letter',
    changes: [
      ['edit', '12'],
      ['other', 'x'],
      ['edit', ''],
      ['edit', '3'],
    ],
    typed: '12\x7f3',
    line: '13',
  },
  {
    name: 'a line end, as Enter, whatever its form',
    changes: [['edit', '4\r\n']],
    typed: '4\n',
    line: '',
  },
  {
    name: 'an emoji erased whole, never half of its pair',
    changes: [
      ['edit', 'a\u{1f600}'],
      ['edit', 'a\u{1f601}'],
    ],
    typed: 'a\u{1f600}\x7f\u{1f601}',
    line: 'a\u{1f601}',
  },
  {
    name: 'an input method that loses its text on a tab switch, then composes again',
    changes: [
      ['edit', '日本'],
      ['other', ''],
      ['edit', '語'],
    ],
    typed: '日本語',
    line: '日本語',
  },
];

for (const each of cases) {
  test(each.name, () => {
    const copy = TextAreaEdits.newTextAreaCopy();
    const discipline = LineDiscipline.newLineDiscipline(() => 1, 80);
    let typed = '';
    for (const [kind, text] of each.changes) {
      if (kind === 'edit') {
        const data = TextAreaEdits.typedByEdit(copy, text);
        typed += data;
        LineDiscipline.typed(discipline, data);
      } else {
        TextAreaEdits.retaken(copy, text);
      }
    }
    assert.equal(typed, each.typed);
    assert.equal(discipline.line, each.line);
  });
}
