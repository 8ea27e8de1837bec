// The page's service worker: keeps every file of one build in a cache named after the
// build, so that the game starts and plays offline after its first visit. The page's
// own small files are fetched when the worker installs; the game's files are kept as
// the page loads them through the worker, so a first visit downloads each file once.
//
// A new build is a new worker (the build's name below changes with any of its files).
// It takes over when a page starts, before that page loads any file of the game (the
// page asks it to), and drops the caches of older builds; a page already playing plays
// on with the files it has.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@;
const SMALL = @SMALL@;
const CACHE = "tidebite-" + BUILD;
const kept = new Set(FILES.map((f) => new URL(f, self.registration.scope).href));

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // Past the browser's own HTTP cache: the files of this build, not older copies.
      await cache.addAll(SMALL.map((f) => new Request(f, { cache: "reload" })));
      // The first build of this page takes over at once; later ones when a page asks.
      if (!self.registration.active) await self.skipWaiting();
    })(),
  );
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith("tidebite-") && name !== CACHE) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page is one file whatever its query (?args=...).
      const navigate = request.mode === "navigate";
      const hit = await cache.match(request, { ignoreSearch: navigate });
      if (hit) return hit;
      const response = await fetch(request, { cache: "no-store" });
      const url = new URL(request.url);
      url.search = "";
      if (response.ok && kept.has(url.href) && !navigate) event.waitUntil(cache.put(url.href, response.clone()));
      return response;
    })(),
  );
});
