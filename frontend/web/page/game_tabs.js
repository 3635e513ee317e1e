// One game per browser, as one game per data folder on the desktop: one tab
// holds the game; a tab that opens while another plays shows why and offers
// to play here. Taking over asks the holder to stop; it stops (it steps and
// writes nothing more), names the values it last wrote and lets go, and only
// then does the new tab read the store. The Web Locks API holds the game;
// where it is missing an owner key in localStorage with a heartbeat does,
// and the write rule of page/page_store.js (write only over what this tab
// last read) keeps a late writer from losing anything.
"use strict";
(function () {
  const LOCK = "numtrail.game";
  const OWNER = "numtrail.owner"; // without locks: {"id","beat"} of the holder
  const CHANNEL = "numtrail.tabs"; // messages between tabs (or its localStorage key)
  const TAKEOVER = "numtrail.takeover"; // sessionStorage: play here after the reload
  const AWAY_TEXT = "Number Trail is open in another tab";
  const BEAT_MS = 1000;
  const STALE_MS = 8000; // an owner key older than this is a tab that is gone
  const SETTLE_MS = 150; // two tabs claiming at once: the later key wins
  const ANSWER_MS = 3000; // a holder that does not answer is taken from
  const CATCH_UP_MS = 2000; // the holder's last writes reach this tab's view

  const id = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
  const locks = navigator.locks && typeof navigator.locks.request === "function" ? navigator.locks : null;
  let state = "waiting"; // "waiting" | "claiming" | "owner" | "away"
  let started = false; // the game has run in this page (its memory is stale once away)
  let release = null; // lets go of the held lock
  let granted = null; // resolves claim()
  let answer = null; // takes the holder's "left" message
  let beat = 0;
  let pendingLeave = null; // a tab that asked for the game while this one was taking over
  const lost = [];

  const delay = (ms) => new Promise((r) => setTimeout(r, ms));

  // ---- messages: a BroadcastChannel, or storage events where there is none ----
  const channel = (() => {
    let listener = () => {};
    if (typeof BroadcastChannel === "function") {
      const bc = new BroadcastChannel(CHANNEL);
      bc.onmessage = (e) => listener(e.data);
      return { post: (m) => bc.postMessage(m), listen: (f) => (listener = f) };
    }
    window.addEventListener("storage", (e) => {
      if (e.key !== CHANNEL || !e.newValue) return;
      try {
        listener(JSON.parse(e.newValue));
      } catch (err) {
        /* not ours */
      }
    });
    const post = (m) => {
      try {
        localStorage.setItem(CHANNEL, JSON.stringify(Object.assign({ n: Math.random() }, m)));
      } catch (e) {
        /* no storage: no other tab can have the game's store either */
      }
    };
    return { post, listen: (f) => (listener = f) };
  })();

  // ---- the owner key, where there are no locks ----
  function readOwner() {
    try {
      return JSON.parse(localStorage.getItem(OWNER) || "null");
    } catch (e) {
      return null;
    }
  }
  function writeOwner() {
    try {
      localStorage.setItem(OWNER, JSON.stringify({ id, beat: Date.now() }));
    } catch (e) {
      /* storage off or full: nothing stored can be lost either */
    }
  }
  const ownerAlive = (o) => !!o && o.id !== id && Date.now() - o.beat < STALE_MS;
  const ownerIsOther = () => {
    const o = readOwner();
    return !!o && o.id !== id;
  };
  function clearOwnerIfMine() {
    const o = readOwner();
    if (o && o.id === id) {
      try {
        localStorage.removeItem(OWNER);
      } catch (e) {
        /* nothing to clear */
      }
    }
  }

  // ---- the words and the button ----
  function showAway(show) {
    let el = document.getElementById("nt-away");
    if (!show) {
      if (el) el.hidden = true;
      return;
    }
    if (!el) {
      el = document.createElement("div");
      el.id = "nt-away";
      el.style.cssText =
        "position:fixed;inset:0;z-index:20;display:flex;flex-direction:column;align-items:center;" +
        "justify-content:center;gap:18px;background:#060810;color:#e8ecf2;font:18px/1.4 NTRoboto,sans-serif;" +
        "text-align:center;padding:24px";
      const words = document.createElement("p");
      words.style.margin = "0";
      words.textContent = AWAY_TEXT;
      const button = document.createElement("button");
      button.id = "nt-play-here";
      button.type = "button";
      button.textContent = "Play here";
      button.style.cssText =
        "font:bold 18px NTRoboto,sans-serif;padding:12px 28px;border:0;border-radius:10px;" +
        "background:#2a66c9;color:#fff;cursor:pointer"; // white on it reads at 5.5:1
      button.addEventListener("click", playHere);
      el.append(words, button);
      document.body.appendChild(el);
    }
    el.hidden = false;
    el.querySelector("button").disabled = false;
  }

  // ---- holding and leaving ----
  function own() {
    state = "owner";
    showAway(false);
    if (!locks) {
      writeOwner();
      beat = setInterval(() => {
        if (state !== "owner") return;
        if (ownerIsOther()) leave();
        else writeOwner();
      }, BEAT_MS);
    }
    started = true;
    granted();
    // Play here was pressed elsewhere while this tab was taking over: the
    // later one wins (before this game starts: the page checks holds()).
    if (pendingLeave) leave(pendingLeave);
  }

  // Stops this tab's game (the page stops stepping it; the store refuses its
  // writes), tells the tab that asked what was last written, lets go.
  function leave(askedBy) {
    if (state !== "owner") return;
    state = "away";
    clearInterval(beat);
    for (const f of lost) f();
    if (askedBy) channel.post({ t: "left", from: id, to: askedBy, values: numtrailStore.snapshot() });
    if (!locks) clearOwnerIfMine();
    if (release) release();
    release = null;
    showAway(true);
  }

  channel.listen((m) => {
    if (!m || m.from === id) return;
    if (m.t === "leave" && state === "claiming") pendingLeave = m.from;
    else if (m.t === "leave") leave(m.from);
    else if (m.t === "left" && m.to === id && answer) answer(m);
  });

  window.addEventListener("storage", (e) => {
    if (state !== "owner") return;
    if (!locks && e.key === OWNER && ownerIsOther()) leave();
    // A value of this tab's changed under it: someone else plays on it now.
    else if (e.key === null || (numtrailStore.keeps(e.key) && e.newValue !== numtrailStore.seen(e.key))) leave();
  });

  numtrailStore.setGuard(
    () => {
      if (state !== "owner") return "another tab has the game";
      if (!locks && ownerIsOther()) {
        leave();
        return "another tab has the game";
      }
      return "";
    },
    () => leave()
  );

  // Holds the lock until leave() lets go; a steal ends it too.
  function holdLock(options, onGranted) {
    return locks
      .request(LOCK, options, (lock) => {
        if (!lock) return onGranted(false);
        return new Promise((r) => {
          release = r;
          onGranted(true);
        });
      })
      .catch(() => leave());
  }

  // Waits until this tab sees the values the last holder wrote.
  async function catchUp(values) {
    const end = Date.now() + CATCH_UP_MS;
    const same = () =>
      values.every(([k, v]) => {
        try {
          return localStorage.getItem(k) === v;
        } catch (e) {
          return true;
        }
      });
    while (!same() && Date.now() < end) await delay(20);
  }

  // The holder, if any, is asked to stop; this tab holds the game once it
  // has let go (or, silent for ANSWER_MS, has been taken from).
  async function takeOver() {
    state = "claiming";
    const answered = new Promise((r) => (answer = r));
    const within = (ms) => delay(ms).then(() => null);
    const holder = locks
      ? await locks.query().then((q) => q.held.some((l) => l.name === LOCK), () => true)
      : ownerAlive(readOwner());
    channel.post({ t: "leave", from: id });
    let m = null;
    if (locks) {
      const queued = new AbortController();
      const got = new Promise((r) => holdLock({ signal: queued.signal }, () => r(true)));
      if (!(await Promise.race([got, within(ANSWER_MS)]))) {
        queued.abort();
        await new Promise((r) => holdLock({ steal: true }, r));
      }
      // It let go after it sent its answer: the answer is at most a moment behind.
      if (holder) m = await Promise.race([answered, within(500)]);
    } else {
      if (holder) m = await Promise.race([answered, within(ANSWER_MS)]);
      writeOwner();
      await delay(SETTLE_MS);
      if (ownerIsOther()) return away();
    }
    answer = null;
    if (m && m.values) await catchUp(m.values);
    own();
  }

  function away() {
    state = "away";
    showAway(true);
  }

  // A reload may start before the page it replaces has let go: a free game
  // is tried a few times before the words show.
  async function tryFree(tries = 3) {
    if (locks) {
      holdLock({ ifAvailable: true }, (ok) => {
        if (ok) own();
        else if (tries > 1) delay(150).then(() => tryFree(tries - 1));
        else away();
      });
      return;
    }
    if (ownerAlive(readOwner())) return away();
    writeOwner();
    await delay(SETTLE_MS);
    if (ownerIsOther()) return away();
    own();
  }

  function playHere(e) {
    if (state !== "away") return;
    e.currentTarget.disabled = true;
    // A tab that played has a stale game: it starts anew and takes over then.
    if (started) {
      markTakeover();
      location.reload();
      return;
    }
    takeOver();
  }

  // Play here before a reload is kept for the new page in sessionStorage, or
  // where there is none (storage turned off) in the history entry's state.
  function markTakeover() {
    try {
      sessionStorage.setItem(TAKEOVER, "1");
      return;
    } catch (e) {
      /* no session storage */
    }
    try {
      history.replaceState(Object.assign({}, history.state, { [TAKEOVER]: 1 }), "");
    } catch (e) {
      /* the new page asks again */
    }
  }
  const askedToPlayHere = (() => {
    let asked = false;
    try {
      asked = sessionStorage.getItem(TAKEOVER) === "1";
      sessionStorage.removeItem(TAKEOVER);
    } catch (e) {
      /* no session storage */
    }
    const st = history.state;
    if (st && typeof st === "object" && st[TAKEOVER]) {
      asked = true;
      const rest = Object.assign({}, st);
      delete rest[TAKEOVER];
      history.replaceState(Object.keys(rest).length ? rest : null, "");
    }
    return asked;
  })();

  window.addEventListener("pagehide", () => {
    if (state === "owner" && !locks) clearOwnerIfMine();
  });
  // Back from the page cache: what it held may be someone else's now.
  window.addEventListener("pageshow", (e) => {
    if (e.persisted && started) location.reload();
  });

  window.numtrailTabs = {
    // Resolves when this tab holds the game.
    claim() {
      const p = new Promise((r) => (granted = r));
      if (askedToPlayHere) takeOver();
      else tryFree();
      return p;
    },
    // f() runs when this tab stops holding the game.
    onLost(f) {
      lost.push(f);
    },
    holds: () => state === "owner",
    // True when another tab has the game and this one shows so.
    away: () => state === "away",
  };
})();
