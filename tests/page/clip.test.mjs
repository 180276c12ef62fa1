// The clipboard's form files (app/designer/page/clip.js): what Copy puts
// there and what Paste takes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { clipOf, readClip, clipText, pasteOffset } from "../../app/designer/page/clip.js";

const form = {
  format: "sheenframe-form",
  version: 2,
  form: { name: "F", width: 100, height: 80 },
  controls: [
    {
      class: "Sheenframe",
      name: "Header",
      left: 0,
      top: 0,
      width: 90,
      height: 30,
      controls: [{ class: "Label", name: "Title", left: 4, top: 4, width: 40, height: 12 }],
    },
    { class: "Box", name: "Box1", left: 10, top: 40, width: 20, height: 20 },
  ],
};

test("a clip holds the named controls with what is inside them, and nothing else", () => {
  const clip = clipOf(form, ["box1", "Header"]);
  assert.deepEqual(
    clip.controls.map((c) => c.name),
    ["Box1", "Header"],
  );
  assert.equal(clip.controls[1].controls[0].name, "Title");
  assert.deepEqual(clip.form, form.form);
  clip.controls[1].controls[0].name = "Changed";
  assert.equal(form.controls[0].controls[0].name, "Title", "the clip is a copy");
  // A control inside another is copied on its own too.
  assert.deepEqual(
    clipOf(form, ["Title"]).controls.map((c) => c.name),
    ["Title"],
  );
});

test("only a form file with controls is a clip", () => {
  const text = clipText(clipOf(form, ["Box1"]));
  assert.equal(readClip(text).controls[0].name, "Box1");
  for (const other of [
    "",
    "hello",
    "{",
    "[]",
    '{"format": "other", "controls": [{}]}',
    '{"format": "sheenframe-form", "controls": []}',
    null,
  ])
    assert.equal(readClip(other), null, String(other));
});

test("pastes into the same container go a step further each time", () => {
  assert.equal(pasteOffset(1, true), 8);
  assert.equal(pasteOffset(3, true), 24);
  assert.equal(pasteOffset(2, false), 0);
});
