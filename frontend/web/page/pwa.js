// The page as an installed phone app: the offline worker and its updates,
// the screen kept on over a board, persistent storage, and the
// turn-your-phone screen over a landscape phone.
"use strict";
(function () {
  const page = window.numtrailPage;
  if (!page) return;
  const BOARD = "GameScene";

  // ---- the worker (sw.js, written by the build) serves the game offline ----
  // A new build is looked for at every launch and whenever the page is
  // shown again; it is installed beside the running one and shown at the
  // next launch.
  let registration = null;
  function lookForUpdate() {
    if (registration) registration.update().catch(() => {}); // offline: next time
  }
  // Registered once the game runs: the first visit's install fetches every
  // file again, which must not hold up the first frame.
  function registerWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js", { scope: "./", updateViaCache: "none" }).then(
      (r) => {
        registration = r;
        lookForUpdate();
      },
      (e) => console.warn("numtrail: no offline play: " + e.message)
    );
  }

  // ---- the turn screen: a portrait game on a phone held sideways ----
  // Shown from the start: a phone opened sideways starts the game only once
  // it is upright (numtrail_page.js).
  const turn = document.getElementById("nt-turn");
  let sideways = false;
  function followOrientation() {
    const now = page.phoneSideways();
    if (now === sideways) return;
    sideways = now;
    turn.classList.toggle("shown", now);
    page.setPaused(now);
    followWakeLock();
  }

  // ---- the screen stays on while a board is shown ----
  let lock = null;
  let asking = false;
  function followWakeLock() {
    if (!("wakeLock" in navigator)) return;
    const want = !document.hidden && !sideways && page.scene() === BOARD;
    if (want && !lock && !asking) {
      asking = true;
      navigator.wakeLock.request("screen").then(
        (l) => {
          asking = false;
          lock = l;
          l.addEventListener("release", () => lock === l && (lock = null));
          followWakeLock(); // the board may have gone meanwhile
        },
        () => (asking = false) // refused (battery saver, no permission): the screen may dim
      );
    } else if (!want && lock) {
      const l = lock;
      lock = null;
      l.release().catch(() => {});
    }
  }

  // ---- persistent storage, asked once, on the first gesture ----
  function askPersist() {
    window.removeEventListener("pointerdown", askPersist, true);
    if (navigator.storage && navigator.storage.persist)
      navigator.storage
        .persisted()
        .then((yes) => yes || navigator.storage.persist())
        .catch(() => {});
  }

  followOrientation();
  window.addEventListener("resize", followOrientation);
  window.addEventListener("orientationchange", followOrientation);
  page.ready.then(() => {
    registerWorker();
    document.addEventListener("visibilitychange", () => {
      if (!document.hidden) lookForUpdate();
      followWakeLock();
    });
    // Scenes change inside the game: a look twice a second is enough.
    setInterval(followWakeLock, 500);
    window.addEventListener("pointerdown", askPersist, true);
  });

  // What the tests read.
  page.pwa = { wakeLocked: () => lock !== null, sideways: () => sideways };
})();
