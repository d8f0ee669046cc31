// ESLint's recommended rules on the page's JavaScript and its tests, run by the lint preset from
// the top of the sources (cmake/lint.cmake), with the modules of package-lock.json.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  // The page's assembler and the tests' driver run in node; the functions the tests hand to the
  // page run in it, where the browser's globals are.
  { files: ['**/*.mjs'], languageOptions: { sourceType: 'module', globals: globals.node } },
  {
    files: ['tests/web_*_test.mjs', 'tests/support/*.mjs', 'bench/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  // The page's own script, a classic script after xterm.js's and the program's.
  {
    files: ['packaging/web/console.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        Terminal: 'readonly',
        FitAddon: 'readonly',
        createAireRectangle: 'readonly',
        LineDiscipline: 'readonly',
        TextAreaEdits: 'readonly',
        ReadQueue: 'readonly',
        JumpScroll: 'readonly',
        KeyMaps: 'readonly',
        PageTexts: 'readonly',
        pageStart: 'readonly',
      },
    },
  },
  // The script that starts the program before the terminal is there.
  {
    files: ['packaging/web/page_start.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        createAireRectangle: 'readonly',
        Inflate: 'readonly',
        KeyMaps: 'readonly',
        PageTexts: 'readonly',
      },
    },
  },
  // The page's modules, its logic with no DOM (the line discipline, the text area's edits, the
  // keys), each a classic script in the page and a CommonJS module for node's tests.
  {
    files: ['packaging/web/*.js'],
    ignores: ['packaging/web/console.js', 'packaging/web/page_start.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        module: 'writable',
        TextEncoder: 'readonly',
        TextDecoder: 'readonly',
        // inflate.js: the browser's own decoder, where there is one
        Blob: 'readonly',
        DecompressionStream: 'readonly',
        Response: 'readonly',
      },
    },
  },
];
