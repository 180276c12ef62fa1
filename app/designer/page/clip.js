// What Copy puts on the clipboard and Paste takes from it: a form file of
// its own (it opens and saves like any), holding copies of the copied
// controls with everything inside them, so that controls go from one
// designer's tab to another's through the system's clipboard as text.
// Nothing here needs a browser.

export const CLIP_FORMAT = "sheenframe-form";

function findEntry(controls, name) {
  for (const c of controls || []) {
    if (String(c.name).toLowerCase() === name.toLowerCase()) return c;
    const inside = findEntry(c.controls, name);
    if (inside) return inside;
  }
  return null;
}

// The form file (as GET /api/form gives it) reduced to the named controls,
// in the order named; each keeps its position in its own container.
export function clipOf(formFile, names) {
  const controls = names.map((n) => findEntry(formFile.controls, n)).filter(Boolean);
  const clip = { ...formFile, controls: JSON.parse(JSON.stringify(controls)) };
  return clip;
}

// The clipboard's text as a form file with controls, or null for any other
// text (the page then leaves the paste to whatever else takes it).
export function readClip(text) {
  if (typeof text !== "string" || !text.trimStart().startsWith("{")) return null;
  try {
    const clip = JSON.parse(text);
    return clip && clip.format === CLIP_FORMAT && Array.isArray(clip.controls) && clip.controls.length ? clip : null;
  } catch {
    return null;
  }
}

export function clipText(clip) {
  return JSON.stringify(clip, null, 2);
}

// How far a paste moves the copies: a step further for each paste of the
// same clip into the container it came from, none into another one.
export const PASTE_STEP = 8;
export function pasteOffset(timesPasted, sameContainer) {
  return sameContainer ? PASTE_STEP * timesPasted : 0;
}
