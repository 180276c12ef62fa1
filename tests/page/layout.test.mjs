// The designer's layout arithmetic (app/designer/page/layout.js), without
// a browser: align, distribute, same size, snapping with its guides, the
// rubber band, the selection's outermost controls and the zoom steps.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  align,
  distribute,
  sameSize,
  snap,
  touches,
  bandRect,
  outermost,
  nextZoom,
  anchoredScroll,
  ZOOM_STEPS,
} from "../../app/designer/page/layout.js";

const a = { x: 10, y: 10, w: 40, h: 20 };
const b = { x: 70, y: 35, w: 20, h: 10 };
const c = { x: 30, y: 80, w: 60, h: 30 };

test("align puts every rectangle on the reference's line", () => {
  const cases = [
    ["lefts", [10, 10, 10], "x"],
    ["rights", [10, 30, -10], "x"],
    ["centers", [10, 20, 0], "x"],
    ["tops", [10, 10, 10], "y"],
    ["bottoms", [10, 20, 0], "y"],
    ["middles", [10, 15, 5], "y"],
  ];
  for (const [how, expected, axis] of cases)
    assert.deepEqual(
      align([a, b, c], how).map((r) => r[axis]),
      expected,
      how,
    );
  // Sizes stay.
  assert.deepEqual(align([a, b], "rights")[1], { x: 30, y: 35, w: 20, h: 10 });
});

test("distribute makes the gaps equal and keeps the outermost two", () => {
  const rects = [
    { x: 0, y: 0, w: 10, h: 5 },
    { x: 100, y: 0, w: 10, h: 5 },
    { x: 20, y: 0, w: 30, h: 5 },
  ];
  // 110 pixels of room, 50 of controls: two gaps of 30.
  assert.deepEqual(
    distribute(rects, "horizontal").map((r) => r.x),
    [0, 100, 40],
  );
  const vertical = distribute([a, b, c], "vertical").map((r) => r.y);
  assert.deepEqual(vertical, [10, 50, 80]);
  assert.deepEqual(distribute([a, b], "horizontal"), [a, b], "two controls have nothing to spread");
});

test("same size takes the reference's width, height or both", () => {
  assert.deepEqual(sameSize([a, b], "width")[1], { x: 70, y: 35, w: 40, h: 10 });
  assert.deepEqual(sameSize([a, b], "height")[1], { x: 70, y: 35, w: 20, h: 20 });
  assert.deepEqual(sameSize([a, b], "both")[1], { x: 70, y: 35, w: 40, h: 20 });
});

test("snapping goes to the nearest edge or centre within reach and shows a guide", () => {
  // The moving box's left edge is 3 pixels right of a's left edge.
  const moving = { x: 13, y: 60, w: 20, h: 10 };
  const snapped = snap(moving, { targets: [a], threshold: 4 });
  assert.equal(snapped.x, 10);
  assert.equal(snapped.y, 60, "nothing within reach vertically");
  assert.deepEqual(snapped.guides, [{ axis: "x", at: 10, from: 10, to: 70 }]);
  // Centres snap too: a's centre is at x 30, the moving one's at 33 + 10.
  assert.equal(snap({ x: 22, y: 60, w: 20, h: 10 }, { targets: [a] }).x, 20);
  // Too far: the grid decides.
  assert.deepEqual(snap({ x: 37, y: 61, w: 5, h: 5 }, { targets: [], grid: 8 }), { x: 40, y: 64, guides: [] });
  // Edges win over the grid when both are in reach.
  assert.equal(snap({ x: 11, y: 0, w: 4, h: 4 }, { targets: [{ x: 10, y: 50, w: 40, h: 5 }], grid: 8 }).x, 10);
});

test("the rubber band selects what it touches", () => {
  const band = bandRect({ x: 45, y: 25 }, { x: 5, y: 5 });
  assert.deepEqual(band, { x: 5, y: 5, w: 41, h: 21 });
  assert.equal(touches(band, a), true);
  assert.equal(touches(band, b), false);
  assert.equal(touches({ x: 50, y: 10, w: 5, h: 5 }, a), false, "the pixel beside a's last is not a's");
  assert.equal(touches({ x: 49, y: 29, w: 1, h: 1 }, a), true);
});

test("the outermost of a selection leave out what is inside another selected control", () => {
  const parents = { Label1: "Panel1", Panel1: null, Box1: "Inner", Inner: "Panel1", Other: null };
  const parentOf = (n) => parents[n] ?? null;
  assert.deepEqual(outermost(["Label1", "Panel1", "Box1", "Other"], parentOf), ["Panel1", "Other"]);
  assert.deepEqual(outermost(["Box1", "Label1"], parentOf), ["Box1", "Label1"]);
});

test("zoom steps in and out from any scale, and keeps the pixel under the pointer", () => {
  assert.equal(nextZoom(1, 1), 1.5);
  assert.equal(nextZoom(1, -1), 0.75);
  assert.equal(nextZoom(0.9, 1), 1);
  assert.equal(nextZoom(0.9, -1), 0.75);
  assert.equal(nextZoom(8, 1), 8);
  assert.equal(nextZoom(0.25, -1), 0.25);
  assert.equal(ZOOM_STEPS[0], 0.25);
  // Form pixel 100 under a pointer 200 pixels into a viewport whose form
  // starts 32 pixels in, scrolled by 32: at 2 x, it is scrolled to 232.
  assert.equal(anchoredScroll(32, 200, 32, 1, 2), 232);
});
