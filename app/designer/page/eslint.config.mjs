// The lint rules of the designer's page and of its node tests
// (tests/page/): ESLint's recommended ones, with the browser's globals for
// the page's modules and node's for the tests and this file. scripts/lint
// runs it from the repository's root with --config, which makes the
// patterns below relative to the root; run from this folder, they match
// the same files.
import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["**/node_modules/"] },
  js.configs.recommended,
  {
    files: ["**/*.js"],
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: globals.browser },
  },
  {
    files: ["**/*.mjs"],
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: globals.node },
  },
];
