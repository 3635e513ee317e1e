// The page's storage for the game (frontend/web/local_storage_backend.cpp
// calls it): named values of localStorage. A tab writes a value only while it
// holds the game (page/game_tabs.js) and only over the text it last read or
// wrote itself, so a change made by another tab is never written over. When
// progress cannot be saved the player sees it in the page.
"use strict";
(function () {
  const ASIDE = ".damaged-"; // a damaged value kept as KEY.damaged-TIME
  const KEEP_ASIDE = 3; // damaged copies kept per value, newest first
  const seen = new Map(); // key -> the text this tab last read or wrote (null: absent)
  let mayWrite = () => ""; // why this tab may not write now ("" when it may)
  let onForeignChange = () => {};
  let banner = null;

  const errorName = (e) => String((e && e.name) || e);
  const isQuota = (e) =>
    !!e && (e.name === "QuotaExceededError" || e.name === "NS_ERROR_DOM_QUOTA_REACHED" || e.code === 22);

  function showBanner(show) {
    if (!show && !banner) return;
    if (!banner) {
      banner = document.createElement("div");
      banner.id = "nt-not-saved";
      banner.setAttribute("role", "status");
      banner.textContent = "Progress is not being saved in this browser";
      banner.style.cssText =
        "position:fixed;left:50%;bottom:calc(2px + env(safe-area-inset-bottom,0px));transform:translateX(-50%);" +
        "z-index:10;padding:4px 10px;border-radius:6px;background:rgba(150,40,30,0.88);color:#fff;" +
        "font:12px/1.3 NTRoboto,sans-serif;pointer-events:none;white-space:nowrap";
      document.body.appendChild(banner);
    }
    banner.hidden = !show;
  }

  // Drops the oldest damaged copies of key beyond keep.
  function dropAside(s, key, keep) {
    const copies = [];
    for (let k = 0; k < s.length; ++k) {
      const name = s.key(k);
      if (name && name.startsWith(key + ASIDE)) copies.push(name);
    }
    const time = (name) => parseInt(name.slice(key.length + ASIDE.length), 10) || 0;
    copies.sort((a, b) => time(b) - time(a));
    for (const name of copies.slice(keep)) s.removeItem(name);
  }

  window.numtrailStore = {
    // Set by the tabs module: the write rule and what a foreign change means.
    setGuard(why, foreign) {
      mayWrite = why;
      onForeignChange = foreign;
    },
    // Why the page cannot use localStorage at all ("" when it can).
    refused() {
      try {
        window.localStorage.length;
        return "";
      } catch (e) {
        return errorName(e);
      }
    },
    // { state: 0 absent, 1 text, 2 unreadable (text says why), text }
    read(key) {
      try {
        const v = window.localStorage.getItem(key);
        seen.set(key, v);
        return { state: v === null ? 0 : 1, text: v === null ? "" : v };
      } catch (e) {
        return { state: 2, text: errorName(e) };
      }
    },
    // "" when written; otherwise why not.
    write(key, text) {
      const why = mayWrite();
      if (why) return why;
      if (!seen.has(key)) return "the page has not read it yet";
      try {
        const s = window.localStorage;
        if (s.getItem(key) !== seen.get(key)) {
          onForeignChange();
          return "another tab changed it since this one read it";
        }
        s.setItem(key, text);
        seen.set(key, text);
        showBanner(false);
        return "";
      } catch (e) {
        showBanner(true);
        return errorName(e);
      }
    },
    // Moves a damaged value out of the way of later writes: "0" and where it
    // is, "1" and why not, "2" and why not when only room was missing.
    setAside(key) {
      const why = mayWrite();
      if (why) return "1" + why;
      try {
        const s = window.localStorage;
        const v = s.getItem(key);
        if (v !== seen.get(key)) {
          onForeignChange();
          return "1another tab changed it since this one read it";
        }
        if (v === null) return "0(nothing)";
        let where = key + ASIDE + Date.now();
        while (s.getItem(where) !== null) where += "+";
        try {
          s.setItem(where, v);
        } catch (e) {
          if (!isQuota(e)) throw e;
          dropAside(s, key, 0); // older damage makes room for the newest
          try {
            s.setItem(where, v);
          } catch (e2) {
            if (!isQuota(e2)) throw e2;
            return "2" + errorName(e2) + ": no room for a copy of " + v.length + " characters";
          }
        }
        s.removeItem(key);
        seen.set(key, null);
        dropAside(s, key, KEEP_ASIDE);
        return '0localStorage "' + where + '"';
      } catch (e) {
        return "1" + errorName(e);
      }
    },
    // The game found it cannot save (storage off, or a store it may not write).
    notSaved() {
      showBanner(true);
    },
    // Every value this tab knows, as it last read or wrote it: the next tab
    // waits to see them before it reads.
    snapshot() {
      return Array.from(seen.entries());
    },
    // True when key is one of the values this tab keeps.
    keeps(key) {
      return seen.has(key);
    },
    // The text this tab last read or wrote under key.
    seen(key) {
      return seen.get(key);
    },
  };
})();
