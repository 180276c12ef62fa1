// What the page knows (app/designer/page/store.js): the outline's
// controls with the rectangles they are seen in, the control or container
// under a form pixel, names in any case, the type library, the events
// between the page's parts, and the settings a browser keeps.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  store,
  flatten,
  controlAt,
  containerAt,
  find,
  parentOf,
  isSelected,
  classInfo,
  isContainerClass,
  enumInfo,
  formSize,
  on,
  emit,
} from "../../app/designer/page/store.js";

// Label1 sticks out of Panel1's right edge (x 110); Over lies on top of
// both, last in z-order at the top level.
const outline = [
  {
    class: "Sheenframe",
    name: "Panel1",
    left: 10,
    top: 10,
    width: 100,
    height: 60,
    controls: [
      { class: "Label", name: "Label1", left: 90, top: 5, width: 30, height: 10 },
      {
        class: "Sheenframe",
        name: "Inner",
        left: 5,
        top: 20,
        width: 40,
        height: 30,
        controls: [{ class: "Box", name: "Box1", left: 2, top: 2, width: 10, height: 10 }],
      },
    ],
  },
  { class: "Box", name: "Over", left: 100, top: 0, width: 30, height: 30 },
];
const typelib = {
  classes: [{ name: "Sheenframe", container: true }, { name: "Label" }, { name: "Box", container: false }],
  enums: [{ name: "BorderStyleConstants", members: [{ name: "vbBSNone", value: 0 }] }],
};
store.controls = outline;
store.typelib = typelib;

test("the outline flattens outermost first, each control in form pixels and clipped by its containers", () => {
  const cases = [
    // name, container, rectangle, the part of it that shows
    ["Panel1", null, { x: 10, y: 10, w: 100, h: 60 }, { x: 10, y: 10, w: 100, h: 60 }],
    ["Label1", "Panel1", { x: 100, y: 15, w: 30, h: 10 }, { x: 100, y: 15, w: 10, h: 10 }],
    ["Inner", "Panel1", { x: 15, y: 30, w: 40, h: 30 }, { x: 15, y: 30, w: 40, h: 30 }],
    ["Box1", "Inner", { x: 17, y: 32, w: 10, h: 10 }, { x: 17, y: 32, w: 10, h: 10 }],
    ["Over", null, { x: 100, y: 0, w: 30, h: 30 }, { x: 100, y: 0, w: 30, h: 30 }],
  ];
  const flat = flatten();
  assert.deepEqual(
    flat.map((c) => c.name),
    cases.map(([name]) => name),
  );
  for (const [name, parent, rect, seen] of cases) {
    const entry = flat.find((c) => c.name === name);
    assert.deepEqual([entry.parent, entry.rect, entry.seen], [parent, rect, seen], name);
  }
  // A control wholly outside its container shows nothing.
  const hidden = flatten([
    {
      name: "P",
      left: 0,
      top: 0,
      width: 10,
      height: 10,
      controls: [{ name: "C", left: 20, top: 0, width: 5, height: 5 }],
    },
  ]);
  assert.deepEqual(hidden[1].seen, { x: 20, y: 0, w: 0, h: 5 });
});

test("the control under a pixel is the innermost topmost one that shows there", () => {
  const cases = [
    // x, y, the control left out with what is inside it, the control found
    [105, 18, null, "Over"],
    [105, 40, null, "Panel1"],
    [105, 18, "Over", "Label1"],
    [115, 18, "Over", null], // Label1 is cut off there
    [18, 33, null, "Box1"],
    [18, 33, "Inner", "Panel1"],
    [27, 42, null, "Inner"], // right and bottom are outside a rectangle
    [10, 10, null, "Panel1"],
    [9, 10, null, null],
  ];
  for (const [x, y, skip, expected] of cases)
    assert.equal(controlAt(x, y, skip)?.name ?? null, expected, `${x},${y} without ${skip}`);
});

test("the container under a pixel is the innermost container there, not a control on top of it", () => {
  const cases = [
    [18, 33, null, "Inner"],
    [18, 33, "Inner", "Panel1"],
    [105, 40, null, "Panel1"],
    [105, 18, null, null], // Over covers Panel1 there, and holds nothing
    [105, 18, "Over", "Panel1"], // Label1 is no container
    [140, 50, null, null],
  ];
  for (const [x, y, moving, expected] of cases)
    assert.equal(containerAt(x, y, moving)?.name ?? null, expected, `${x},${y} moving ${moving}`);
});

test("controls are found and selected by name in any case", () => {
  assert.equal(find("box1").name, "Box1");
  assert.equal(find("BOX1").parent, "Inner");
  assert.equal(find("Nobody"), null);
  assert.deepEqual(["Box1", "inner", "Panel1", "Nobody"].map(parentOf), ["Inner", "Panel1", null, null]);
  store.selection = ["Label1", "Over"];
  assert.deepEqual(["label1", "OVER", "Panel1"].map(isSelected), [true, true, false]);
  store.selection = [];
});

test("the type library tells the classes that hold others, and the enumerations", () => {
  assert.deepEqual(["Sheenframe", "Label", "Box", "Nothing"].map(isContainerClass), [true, false, false, false]);
  assert.equal(classInfo("Label"), typelib.classes[1]);
  assert.equal(enumInfo("BorderStyleConstants").members[0].name, "vbBSNone");
  assert.equal(enumInfo("sheenframe"), undefined);
  store.typelib = null;
  assert.deepEqual(
    [classInfo("Label"), isContainerClass("Sheenframe"), enumInfo("BorderStyleConstants")],
    [null, false, null],
  );
  store.typelib = typelib;
});

test("the form's size comes from the state, none before there is one", () => {
  assert.deepEqual(formSize(), { w: 0, h: 0 });
  store.state = { form: { name: "Form1", width: 320, height: 240 } };
  assert.deepEqual(formSize(), { w: 320, h: 240 });
  store.state = null;
});

test("every listener of a topic hears it, in the order they came", () => {
  const heard = [];
  on("store-test", (detail) => heard.push("first " + detail));
  on("store-test", (detail) => heard.push("second " + detail));
  on("store-test-other", () => heard.push("other"));
  emit("store-test", 1);
  emit("store-test-nobody", 2);
  assert.deepEqual(heard, ["first 1", "second 1"]);
});

// Each import with its own query loads the module anew, so that its
// settings are read from the storage given here.
test("settings are the browser's own over the defaults, and the defaults where it keeps none", async () => {
  const defaults = { grid: true, gridSize: 8, snap: true, panes: {}, recent: {} };
  const cases = [
    ["none", undefined, defaults],
    ["empty", null, defaults],
    ["broken", "{", defaults],
    [
      "kept",
      '{"grid": false, "recent": {"/forms": ["a.json"]}}',
      { ...defaults, grid: false, recent: { "/forms": ["a.json"] } },
    ],
  ];
  const kept = new Map();
  try {
    for (const [label, text, expected] of cases) {
      globalThis.localStorage =
        text === undefined ? undefined : { getItem: () => text, setItem: (key, value) => kept.set(key, value) };
      const fresh = await import("../../app/designer/page/store.js?settings-" + label);
      assert.deepEqual(fresh.store.settings, expected, label);
      fresh.store.settings.gridSize = 16;
      fresh.saveSettings();
    }
    assert.equal(JSON.parse(kept.get("sheenframe-designer-settings")).gridSize, 16);
    // A storage that refuses to keep anything leaves the page as it was.
    globalThis.localStorage = {
      getItem: () => null,
      setItem: () => {
        throw new Error("quota");
      },
    };
    const fresh = await import("../../app/designer/page/store.js?settings-refused");
    assert.doesNotThrow(() => fresh.saveSettings());
  } finally {
    delete globalThis.localStorage;
  }
});
