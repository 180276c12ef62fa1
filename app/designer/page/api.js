// The designer's API as the page uses it: every request carries the
// page's token; answers come back as {ok, status, data}, never as a thrown
// network error, so that one failed request cannot stop the page.

const TOKEN_KEY = "sheenframe-designer-token";

// The token comes with the address the designer printed. It is kept for
// this tab and taken out of the address bar, so that it does not linger
// in the history or get copied along with the address.
export const token = (() => {
  const url = new URL(window.location.href);
  const given = url.searchParams.get("token");
  if (given) {
    sessionStorage.setItem(TOKEN_KEY, given);
    url.searchParams.delete("token");
    window.history.replaceState(null, "", url.pathname + url.search + url.hash);
    return given;
  }
  return sessionStorage.getItem(TOKEN_KEY) || "";
})();

// An address of the API with the token in its query, for what cannot send
// a header (images, the event stream, downloads).
export function apiUrl(path, params = {}) {
  const url = new URL(path, window.location.origin);
  for (const [key, value] of Object.entries(params)) url.searchParams.set(key, value);
  url.searchParams.set("token", token);
  return url.pathname + url.search;
}

async function readAnswer(response) {
  const type = response.headers.get("Content-Type") || "";
  if (type.startsWith("application/json")) return response.json();
  if (type.startsWith("image/")) return response.blob();
  return response.text();
}

// Requests go to the designer one at a time, in the order the page makes
// them, so that the designer sees them in that order too: a control's
// properties asked for just before the control is deleted are read before
// the deletion, never after it (which would answer 404). send never fails.
let queue = Promise.resolve();
export function api(method, path, body) {
  const answer = queue.then(() => send(method, path, body));
  queue = answer;
  return answer;
}

async function send(method, path, body) {
  const init = { method, headers: { "X-Sheenframe-Token": token } };
  if (body !== undefined) {
    init.headers["Content-Type"] = "application/json";
    init.body = typeof body === "string" ? body : JSON.stringify(body);
  }
  try {
    const response = await fetch(path, init);
    const data = await readAnswer(response);
    return { ok: response.ok, status: response.status, data };
  } catch (error) {
    return { ok: false, status: 0, data: { error: "the designer does not answer (" + error.message + ")" } };
  }
}

// What an answer says went wrong, in words.
export function problem(answer) {
  const data = answer.data;
  if (data && typeof data === "object" && !(data instanceof Blob)) {
    if (typeof data.error === "number") return "Error " + data.error + ": " + data.description;
    if (data.error) return data.error;
  }
  return "the designer answered " + answer.status;
}

// Work that only its latest request matters for: a picture, the outline,
// the property values. At most one run is under way; requests that come
// meanwhile make one more run when it ends, never a queue of stale ones.
export class Latest {
  constructor(work) {
    this.work = work;
    this.running = false;
    this.again = false;
  }

  request() {
    if (this.running) {
      this.again = true;
      return;
    }
    this.running = true;
    this.run();
  }

  async run() {
    do {
      this.again = false;
      try {
        await this.work();
      } catch (error) {
        console.warn(error);
      }
    } while (this.again);
    this.running = false;
  }
}

// Requests that must keep their order (input in run mode), where a newer
// one may stand in for an older one of the same kind that has not gone yet
// (the mouse moving on).
export class Sequence {
  constructor() {
    this.queue = [];
    this.busy = false;
  }

  push(item, replaceable = false) {
    const last = this.queue[this.queue.length - 1];
    if (replaceable && last && last.replaceable) this.queue[this.queue.length - 1] = { item, replaceable };
    else this.queue.push({ item, replaceable });
    if (!this.busy) this.drain();
  }

  async drain() {
    this.busy = true;
    while (this.queue.length) {
      const { item } = this.queue.shift();
      try {
        await item();
      } catch (error) {
        console.warn(error);
      }
    }
    this.busy = false;
  }
}
