// The layout tools' arithmetic, apart from the page so that it can be
// tested without a browser: rectangles are {x, y, w, h} in form pixels.
// Align, Distribute and Make Same Size answer the new rectangles in the
// order given; snapping answers how far to shift a moving rectangle and the
// guides to draw; the rubber band tells which rectangles it touches; the
// zoom steps are the usual ones of drawing programs.

// ---- Align, distribute, same size ----

const ALIGN = {
  lefts: (r, ref) => ({ ...r, x: ref.x }),
  centers: (r, ref) => ({ ...r, x: Math.round(ref.x + ref.w / 2 - r.w / 2) }),
  rights: (r, ref) => ({ ...r, x: ref.x + ref.w - r.w }),
  tops: (r, ref) => ({ ...r, y: ref.y }),
  middles: (r, ref) => ({ ...r, y: Math.round(ref.y + ref.h / 2 - r.h / 2) }),
  bottoms: (r, ref) => ({ ...r, y: ref.y + ref.h - r.h }),
};
export const ALIGNMENTS = Object.keys(ALIGN);

// Aligns every rectangle with the reference one (the primary selection's,
// as the WinForms designer does).
export function align(rects, how, reference = rects[0]) {
  const rule = ALIGN[how];
  if (!rule) throw new Error("no alignment " + how);
  return rects.map((r) => rule(r, reference));
}

// Spreads the rectangles so that the gaps between them are equal, the
// outermost two staying where they are ("horizontal" or "vertical").
export function distribute(rects, direction) {
  const [pos, size] = direction === "vertical" ? ["y", "h"] : ["x", "w"];
  if (rects.length < 3) return rects.map((r) => ({ ...r }));
  const order = rects.map((r, i) => i).sort((a, b) => rects[a][pos] - rects[b][pos] || a - b);
  const first = rects[order[0]];
  const last = rects[order[order.length - 1]];
  const occupied = order.reduce((sum, i) => sum + rects[i][size], 0);
  const gap = (last[pos] + last[size] - first[pos] - occupied) / (order.length - 1);
  const out = rects.map((r) => ({ ...r }));
  let at = first[pos];
  for (const i of order) {
    out[i][pos] = Math.round(at);
    at += rects[i][size] + gap;
  }
  return out;
}

// Gives every rectangle the reference one's width, height or both.
export function sameSize(rects, which, reference = rects[0]) {
  return rects.map((r) => ({
    ...r,
    w: which === "height" ? r.w : reference.w,
    h: which === "width" ? r.h : reference.h,
  }));
}

export function bounds(rects) {
  const x = Math.min(...rects.map((r) => r.x));
  const y = Math.min(...rects.map((r) => r.y));
  const right = Math.max(...rects.map((r) => r.x + r.w));
  const bottom = Math.max(...rects.map((r) => r.y + r.h));
  return { x, y, w: right - x, h: bottom - y };
}

// ---- Snapping ----

// The lines of a rectangle that snap: its two edges and its centre on each
// axis.
function lines(r, axis) {
  return axis === "x" ? [r.x, r.x + r.w / 2, r.x + r.w] : [r.y, r.y + r.h / 2, r.y + r.h];
}

// The shift (within threshold pixels) that puts one of the moving
// rectangle's lines on one of the targets' lines, the nearest one, and the
// guides it makes: {at, from, to} spans in form pixels. Nothing snaps on an
// axis whose nearest line is further away.
function snapAxis(moving, targets, axis, threshold) {
  let best = null;
  for (const target of targets)
    for (const line of lines(target, axis))
      for (const own of lines(moving, axis)) {
        const delta = Math.round(line - own);
        if (Math.abs(delta) <= threshold && (!best || Math.abs(delta) < Math.abs(best.delta))) best = { delta, line };
      }
  if (!best) return { delta: 0, guides: [] };
  const moved = axis === "x" ? { ...moving, x: moving.x + best.delta } : { ...moving, y: moving.y + best.delta };
  // Every target that has a line where the snapped one is shows its guide.
  const guides = [];
  const cross = axis === "x" ? ["y", "h"] : ["x", "w"];
  for (const target of targets) {
    if (!lines(target, axis).some((l) => lines(moved, axis).some((m) => Math.abs(l - m) < 1))) continue;
    const from = Math.min(target[cross[0]], moved[cross[0]]);
    const to = Math.max(target[cross[0]] + target[cross[1]], moved[cross[0]] + moved[cross[1]]);
    guides.push({ axis, at: best.line, from, to });
  }
  return { delta: best.delta, guides };
}

// Where a moving rectangle goes: on the grid when there is one (its
// top-left corner on the nearest point), else or closer onto the other
// controls' edges and centres; snaplines win over the grid when both are
// within reach, as they do in the WinForms designer.
export function snap(moving, { targets = [], grid = 0, threshold = 4 } = {}) {
  const result = { x: moving.x, y: moving.y, guides: [] };
  for (const axis of ["x", "y"]) {
    const lined = snapAxis(moving, targets, axis, threshold);
    if (lined.guides.length) {
      result[axis] = moving[axis] + lined.delta;
      result.guides.push(...lined.guides);
    } else if (grid > 1) {
      result[axis] = Math.round(moving[axis] / grid) * grid;
    }
  }
  return result;
}

// ---- The rubber band ----

// Whether the band touches the rectangle (shares at least one pixel): the
// band selects what it touches, not only what it encloses.
export function touches(band, r) {
  return band.x < r.x + r.w && r.x < band.x + band.w && band.y < r.y + r.h && r.y < band.y + band.h;
}

export function bandRect(a, b) {
  return { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), w: Math.abs(a.x - b.x) + 1, h: Math.abs(a.y - b.y) + 1 };
}

// ---- The selection ----

// The names of the selection less those inside another selected control,
// which move, copy and delete with it: parentOf gives a name's container.
export function outermost(names, parentOf) {
  const chosen = new Set(names.map((n) => n.toLowerCase()));
  return names.filter((name) => {
    for (let p = parentOf(name); p; p = parentOf(p)) if (chosen.has(p.toLowerCase())) return false;
    return true;
  });
}

// ---- Zoom ----

export const ZOOM_STEPS = [0.25, 0.33, 0.5, 0.67, 0.75, 1, 1.5, 2, 3, 4, 6, 8];

// The next step in or out from a scale that may lie between steps.
export function nextZoom(scale, direction) {
  if (direction > 0) return ZOOM_STEPS.find((s) => s > scale + 1e-6) ?? ZOOM_STEPS[ZOOM_STEPS.length - 1];
  return [...ZOOM_STEPS].reverse().find((s) => s < scale - 1e-6) ?? ZOOM_STEPS[0];
}

// The scroll position that keeps the form pixel under the pointer where it
// is when the scale changes: pointer is the pointer's offset in the
// viewport, origin the form's offset from the viewport's content.
export function anchoredScroll(scroll, pointer, origin, from, to) {
  const formPixel = (scroll + pointer - origin) / from;
  return formPixel * to + origin - pointer;
}
