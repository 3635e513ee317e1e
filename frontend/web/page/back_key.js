// Escape and a phone's Back are the game's back key, as in the window.
// Back goes through a history entry the page keeps on top of its own: each
// Back the game takes puts it back; when the game has nothing left to go
// back from (the title), Back goes on to leave the page.
"use strict";
(function () {
  const page = window.numtrailPage;
  if (!page) return;
  let armed = false;

  // The entry is taken on a gesture: a browser may skip entries a page
  // added before the player touched it.
  function arm() {
    if (armed) return;
    if (!(history.state && history.state.numtrailBack)) history.pushState({ numtrailBack: true }, "");
    armed = true;
  }
  page.ready.then(() => {
    for (const type of ["pointerdown", "keydown"]) window.addEventListener(type, arm, { capture: true });
    if (navigator.userActivation && navigator.userActivation.hasBeenActive) arm();
  });

  window.addEventListener("keydown", (e) => {
    if (e.key !== "Escape" || e.repeat) return;
    e.preventDefault();
    page.back();
  });
  window.addEventListener("popstate", () => {
    if (!armed) return;
    armed = false; // the page's entry is gone: this is the one beneath it
    if (page.back()) arm();
    else history.back();
  });
})();
