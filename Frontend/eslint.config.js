import boundaries from 'eslint-plugin-boundaries'
import pluginVue from 'eslint-plugin-vue'
import tseslint from 'typescript-eslint'

// The interface's layers, lowest first (see ../README.md, "Layout"). A layer
// imports only layers below it; a feature imports none of the others.
const FEATURES = ['pos', 'customers', 'inventory', 'purchasing', 'expenses', 'insights', 'admin', 'onboarding', 'support']
const BELOW_FEATURES = ['common', 'session', 'retail']
const TESTS = ['**/*.test.ts', '**/*.testkit.ts', 'e2e/**', 'bench/**']

const layer = (type, folder) => ({ type, pattern: `${folder}/**`, partialMatch: false })
const allow = (from, to, dependency) => ({
  from: { element: { type: from } },
  allow: dependency ? { to: { element: { types: to } }, dependency } : { to: { element: { types: to } } },
})

export default tseslint.config(
  { ignores: ['dist/**', 'node_modules/**', 'test-results/**', 'public/**', 'e2e/.build/**'] },
  ...tseslint.configs.recommended,
  ...pluginVue.configs['flat/recommended'],
  // Layout (line breaks, attribute wrapping, self-closing tags) follows the code's own formatting, one element a line up to 160 columns.
  pluginVue.configs['no-layout-rules'],
  {
    files: ['**/*.vue'],
    languageOptions: { parserOptions: { parser: tseslint.parser, extraFileExtensions: ['.vue'] } },
  },
  {
    plugins: { boundaries },
    settings: {
      'import/resolver': { typescript: { project: './tsconfig.json' } },
      'boundaries/root-path': import.meta.dirname,
      // Dynamic imports count too: the route table is the frame's only way to a screen.
      'boundaries/dependency-nodes': ['import', 'export', 'dynamic-import'],
      'boundaries/files': [{ pattern: 'frame/routes.ts', category: 'routeTable' }],
      'boundaries/elements': [
        layer('common', 'common'),
        layer('session', 'session'),
        layer('retail', 'retail'),
        layer('demo', 'demo'),
        layer('frame', 'frame'),
        ...FEATURES.map((feature) => layer(feature, feature)),
        layer('tests', 'e2e'),
        layer('tests', 'bench'),
        layer('tooling', 'tooling'),
      ],
    },
  },
  {
    files: ['**/*.ts', '**/*.vue'],
    rules: {
      'boundaries/dependencies': [
        'error',
        {
          default: 'disallow',
          policies: [
            allow('common', ['common']),
            allow('session', ['common', 'session']),
            allow('retail', ['common', 'session', 'retail']),
            // A server that happens to live in the page: no store, no screen.
            allow('demo', ['common', 'session', 'retail', 'demo']),
            ...FEATURES.map((feature) => allow(feature, [...BELOW_FEATURES, feature])),
            allow('frame', [...BELOW_FEATURES, 'demo', 'frame']),
            // The route table loads each screen lazily; nothing else in the frame reaches a feature.
            {
              from: { element: { type: 'frame' }, file: { categories: 'routeTable' } },
              allow: { to: { element: { types: FEATURES } }, dependency: { nodeKind: 'dynamic-import' } },
            },
            allow('tooling', ['tooling']),
          ],
        },
      ],
    },
  },
  {
    files: ['**/*.ts', '**/*.vue'],
    rules: {
      // A leading underscore marks a value left out on purpose (a field dropped from a copy, an unused parameter).
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_', ignoreRestSiblings: true }],
      // A screen hands a child its reactive filter state to edit in place; replacing a prop itself stays forbidden.
      'vue/no-mutating-props': ['error', { shallowOnly: true }],
      // It counts an `import type` name (no runtime binding) as a clash with the prop that carries that record type.
      'vue/no-dupe-keys': 'off',
      // The two v-html bindings show markup the code builds itself: the barcode drawing and the help answers, escaped first.
      'vue/no-v-html': 'off',
      // The browser's own dialogs go through common/nativeDialogs.ts, which keeps them silent while the page is leaving.
      'no-restricted-properties': [
        'error',
        ...['window', 'globalThis', 'self'].flatMap((object) =>
          ['alert', 'confirm', 'prompt'].map((property) => ({ object, property, message: 'Use common/nativeDialogs.ts.' })),
        ),
      ],
      'no-restricted-globals': ['error', 'alert', 'confirm', 'prompt'],
    },
  },
  {
    files: ['common/nativeDialogs.ts'],
    rules: { 'no-restricted-properties': 'off' },
  },
  {
    // Tests, the fake server and the benches set the scene as the running
    // application would and may follow a record from one feature to another
    // (a receipt template saved in settings, read by the counter's receipt):
    // they may import every layer. They read untyped JSON and the page's
    // application instance, and mount small host components of their own.
    files: TESTS,
    rules: {
      'boundaries/dependencies': ['error', { default: 'allow' }],
      '@typescript-eslint/no-explicit-any': 'off',
      'vue/one-component-per-file': 'off',
      // They stand in for the user at the browser's own dialogs.
      'no-restricted-properties': 'off',
      'no-restricted-globals': 'off',
    },
  },
)
