// The property grid's values (app/designer/page/values.js): how they read
// in a row, which is the default, what typed text becomes and what the
// designer's answer to a change says of a property.
import { test } from "node:test";
import assert from "node:assert/strict";
import { store } from "../../app/designer/page/store.js";
import {
  cssColor,
  colorText,
  fontText,
  pictureText,
  typeOf,
  isDefault,
  resetValue,
  readTyped,
  outcomeOf,
} from "../../app/designer/page/values.js";

const pointers = [
  { name: "vbDefault", value: 0 },
  { name: "vbArrow", value: 1 },
];
store.typelib = {
  systemColors: [{ name: "ButtonFace", rgb: "#F0F0F0" }],
  enums: [{ name: "MousePointerConstants", members: pointers }],
};

test("colours read as the designer writes them, system colours by their names", () => {
  const cases = [
    // value, the swatch's colour, the row's text
    ["#ff8000", "#FF8000", "#ff8000"],
    ["system:buttonface", "#F0F0F0", "ButtonFace"],
    ["System:ButtonFace", "#F0F0F0", "ButtonFace"],
    ["system:NoSuchColour", null, "system:NoSuchColour"],
    ["0x01000000", null, "0x01000000"],
    ["#12345", null, "#12345"],
    [255, null, "255"],
    [null, null, ""],
  ];
  for (const [value, swatch, text] of cases) {
    assert.equal(cssColor(value), swatch, "swatch of " + value);
    assert.equal(colorText(value), text, "text of " + value);
  }
});

test("fonts and pictures read as their parts", () => {
  const fonts = [
    [null, "(the container's font)"],
    [{ name: "Arial", size: 9 }, "Arial, 9pt"],
    [{ name: "Tahoma", size: 8.25, bold: true, strikethrough: true }, "Tahoma, 8.25pt, Bold, Strikethrough"],
    [{ name: "Courier New", size: 12, italic: true, underline: true }, "Courier New, 12pt, Italic, Underline"],
  ];
  for (const [font, text] of fonts) assert.equal(fontText(font), text);
  const pictures = [
    [null, "(None)"],
    [{ empty: true }, "(Empty)"],
    [{ kind: "bitmap", width: 16, height: 8 }, "(Bitmap 16 × 8)"],
    [{ width: 1, height: 2 }, "(Picture 1 × 2)"],
  ];
  for (const [picture, text] of pictures) assert.equal(pictureText(picture), text);
});

test("a property is edited as its kind, or as an enumeration when it has members", () => {
  const own = [{ name: "sfsFlat", value: 0 }];
  const cases = [
    [
      { kind: "integer", type: "Long" },
      { kind: "integer", name: "Long", members: undefined },
    ],
    [
      { kind: "integer", type: "SheenStyle", members: own },
      { kind: "enumeration", name: "SheenStyle", members: own },
    ],
    // The run time's own enumerations are in the type library's answer.
    [
      { kind: "integer", type: "MousePointerConstants" },
      { kind: "enumeration", name: "MousePointerConstants", members: pointers },
    ],
  ];
  for (const [property, type] of cases) assert.deepEqual(typeOf(property), type, property.type);
});

test("a value is bold unless it is the one a form file leaves out", () => {
  const color = { kind: "color" };
  const cases = [
    // row, whether it is the default
    [{ type: color, value: 0xffffffff, fileDefault: { value: -1 } }, true],
    [{ type: color, value: -2147483633, fileDefault: { value: 0x8000000f } }, true],
    [{ type: color, value: 0xff, fileDefault: { value: -1 } }, false],
    [{ type: { kind: "integer" }, value: -1, fileDefault: { value: 4294967295 } }, false],
    [{ type: { kind: "string" }, value: "A", fileDefault: { value: "B" } }, false],
    [
      { type: { kind: "font" }, value: { name: "Arial", size: 9 }, fileDefault: { value: { name: "Arial", size: 9 } } },
      true,
    ],
    [{ type: { kind: "string" }, value: "A" }, true],
    [{ type: { kind: "string" }, value: "A", fileDefault: { text: "B" } }, true],
    [{ type: { kind: "string" }, mixed: true, fileDefault: { value: "B" } }, true],
  ];
  for (const [row, expected] of cases) assert.equal(isDefault(row), expected, JSON.stringify(row));
  // A reset puts back the default, a colour as the unsigned value it is.
  assert.equal(resetValue({ type: color, fileDefault: { value: -16777201 } }), 0xff00000f);
  assert.equal(resetValue({ type: { kind: "integer" }, fileDefault: { value: -1 } }), -1);
  assert.equal(resetValue({ type: { kind: "string" }, fileDefault: { value: "Label1" } }), "Label1");
});

test("typed text is sent as its row's kind takes it, or said to be wrong at once", () => {
  const caption = { key: "Caption", name: "Caption", type: { kind: "string" } };
  const left = { key: "Left", name: "Left", category: "Position", type: { kind: "integer" } };
  const width = { key: "form.width", name: "width", category: "Position", type: { kind: "integer" } };
  const border = { key: "BorderWidth", name: "BorderWidth", category: "Appearance", type: { kind: "integer" } };
  const angle = { key: "Angle", name: "Angle", category: "Appearance", type: { kind: "number" } };
  const style = { key: "Style", name: "Style", category: "Appearance", type: { kind: "enumeration" } };
  const pixels = { problem: "A whole number of pixels." };
  const whole = { problem: "BorderWidth takes a whole number." };
  const number = { problem: "Angle takes a number (or NaN, Inf, -Inf)." };
  const cases = [
    [caption, "two\nlines", { value: "two\r\nlines" }],
    [caption, "two\r\nlines", { value: "two\r\nlines" }],
    [caption, " as typed ", { value: " as typed " }],
    [left, " 12 ", { value: 12 }],
    [left, "-3", { value: -3 }],
    [left, "1.5", pixels],
    [left, "twelve", pixels],
    [width, "640", { value: 640 }],
    [width, "6 40", pixels],
    [border, "42", { value: 42 }],
    [border, "+7", { value: 7 }],
    [border, "4.0", whole],
    [border, "1e3", whole],
    [border, "", whole],
    // Decimals go as typed: the designer reads them, NaN and infinities.
    [angle, " 1.5 ", { value: "1.5" }],
    [angle, ".5", { value: ".5" }],
    [angle, "-2e-3", { value: "-2e-3" }],
    [angle, "30", { value: "30" }],
    [angle, "NaN", { value: "NaN" }],
    [angle, "-Inf", { value: "-Inf" }],
    [angle, "1,5", number],
    [angle, "ninety", number],
    [style, " sfsGradient ", { value: "sfsGradient" }],
  ];
  for (const [row, text, expected] of cases) assert.deepEqual(readTyped(row, text), expected, row.key + " " + text);
});

test("the answer to a change says whether the row's property took it", () => {
  const row = { name: "Caption", accepts: "text of up to 255 characters" };
  const refused = {
    kind: "refused",
    text: "Refused: the control keeps its value; nothing was stored. Caption takes text of up to 255 characters.",
  };
  const raised = { error: 380, description: "Invalid property value" };
  const cases = [
    [{ properties: {} }, { kind: "ok" }],
    [{}, { kind: "ok" }],
    [{ properties: { Caption: "ok", Other: "refused" } }, { kind: "ok" }],
    [{ properties: { Caption: "refused" } }, refused],
    [{ properties: { Caption: raised } }, { kind: "error", text: "Error 380: Invalid property value" }],
    [
      { properties: { Caption: { ...raised, stored: true } } },
      {
        kind: "error",
        stored: true,
        text:
          "Error 380: Invalid property value" +
          " (the control stored the value, then raised this as it drew; Undo takes it back)",
      },
    ],
    // A batch's row says the first outcome that is not "ok".
    [{ results: [{ properties: { Caption: "ok" } }, {}, { properties: { Caption: "refused" } }] }, refused],
    [{ results: [{ properties: { Caption: "ok" } }, { properties: {} }] }, { kind: "ok" }],
  ];
  for (const [answer, expected] of cases) assert.deepEqual(outcomeOf(answer, row), expected, JSON.stringify(answer));
  assert.deepEqual(outcomeOf({ properties: { Tag: "refused" } }, { name: "Tag" }), {
    kind: "refused",
    text: "Refused: the control keeps its value; nothing was stored.",
  });
});
