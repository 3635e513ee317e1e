// The offline worker. The build writes this file into the page's folder with
// the list of every file of the build and a hash of their contents, so each
// build has a cache of its own; the page asks for a new worker at each launch.
"use strict";
const CACHE_PREFIX = "numtrail-";
const CACHE = CACHE_PREFIX + "@BUILD_HASH@";
const FILES = @BUILD_FILES@;

const scope = new URL(self.registration.scope);
const PAGE = new URL("index.html", scope).href;

self.addEventListener("install", (e) => {
  // Fetched past the browser's HTTP cache, so a new build never caches an old file.
  e.waitUntil(
    caches
      .open(CACHE)
      .then((c) => c.addAll(FILES.map((f) => new Request(new URL(f, scope).href, { cache: "reload" }))))
      .then(() => self.skipWaiting())
  );
});

// The new build takes over at once (the running page keeps what it loaded;
// the next launch is the new build) and the caches of older builds go.
self.addEventListener("activate", (e) => {
  e.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith(CACHE_PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim())
  );
});

// Cache first. The page itself is one file whatever its query (?seed=,
// ?screen=, ?dpi=) and whether it is named or is the folder.
self.addEventListener("fetch", (e) => {
  const req = e.request;
  if (req.method !== "GET") return;
  const url = new URL(req.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const isPage = url.pathname === scope.pathname || url.origin + url.pathname === PAGE;
  e.respondWith(
    caches
      .open(CACHE)
      .then((c) => c.match(isPage ? PAGE : req))
      .then((hit) => hit || fetch(req))
  );
});
