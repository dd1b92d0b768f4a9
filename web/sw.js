// Torello's service worker: the game plays offline, and a page only ever sees the files of one build.
// web/package-web.py writes the build's version and its files (with their SHA-256) in place of the
// two names below.
//  - install: every file of this build is fetched, checked against its hash and kept in a cache of
//    this version's own ("torello-VERSION"); a file that does not match (a build being copied to
//    the host at that moment) fails the install, and the next start tries again. The CJK font is
//    kept too when the version before had it.
//  - the page runs on the worker that was active when it started: a new build waits until no page
//    of the old one is open (no skipWaiting), so it takes over at the next start and never beside
//    the old files; its activation removes the old caches.
//  - fetch: the build's files from the cache; the CJK font from the network the first time the game
//    asks for it, then from the cache; anything else goes to the network untouched.
const VERSION = '@TORELLO_WEB_VERSION@';
const FILES = @TORELLO_WEB_FILES@;           // path below the scope: sha256 (hex)
const ON_DEMAND = @TORELLO_WEB_ON_DEMAND@;   // the same, for files fetched only when the game asks
const CACHE = 'torello-' + VERSION;
const SCOPE = new URL(self.registration.scope);

async function sha256(bytes) {
  const digest = await crypto.subtle.digest('SHA-256', bytes);
  return Array.from(new Uint8Array(digest), function (b) { return b.toString(16).padStart(2, '0'); }).join('');
}

// Fetches `path` past the browser's HTTP cache and keeps it if it is this build's file.
async function keep(cache, path, hash) {
  const response = await fetch(new Request(path, { cache: 'no-cache' }));
  if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
  const bytes = await response.clone().arrayBuffer();
  if (await sha256(bytes) !== hash) throw new Error(path + ' is not the file of build ' + VERSION);
  await cache.put(path, response);
}

self.addEventListener('install', function (event) {
  event.waitUntil((async function () {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.keys(FILES).map(function (path) { return keep(cache, path, FILES[path]); }));
    // The CJK font went with the build before: the new one brings its own (best effort, as the
    // game fetches it again when it is missing).
    const names = (await caches.keys()).filter(function (n) { return n.startsWith('torello-') && n !== CACHE; });
    for (const name of names) {
      const old = await caches.open(name);
      for (const path of Object.keys(ON_DEMAND)) {
        if (await old.match(path)) await keep(cache, path, ON_DEMAND[path]).catch(function () {});
      }
    }
  })());
});

self.addEventListener('activate', function (event) {
  event.waitUntil((async function () {
    for (const name of await caches.keys()) {
      if (name.startsWith('torello-') && name !== CACHE) await caches.delete(name);
    }
  })());
});

// The page asks for a file fetched while no worker controlled it (the first visit) to be kept.
self.addEventListener('message', function (event) {
  const path = event.data && event.data.keep;
  if (typeof path !== 'string' || !(path in ON_DEMAND)) return;
  event.waitUntil(caches.open(CACHE).then(async function (cache) {
    if (!(await cache.match(path))) await keep(cache, path, ON_DEMAND[path]);
  }).catch(function () {}));
});

// The path of a request below the worker's scope ('' for the scope itself), or null.
function pathOf(request) {
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return null;
  const path = url.pathname.slice(SCOPE.pathname.length);
  return path === '' ? 'index.html' : path;
}

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  let path = pathOf(event.request);
  if (path === null) return;
  if (event.request.mode === 'navigate' && !(path in FILES)) return;
  if (path in FILES) {
    event.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match(path).then(function (hit) { return hit || fetch(event.request); });
    }));
  } else if (path in ON_DEMAND) {
    event.respondWith(caches.open(CACHE).then(async function (cache) {
      const hit = await cache.match(path);
      if (hit) return hit;
      const response = await fetch(event.request);
      if (response.ok) {
        const bytes = await response.clone().arrayBuffer();
        if (await sha256(bytes) === ON_DEMAND[path]) await cache.put(path, response.clone());
      }
      return response;
    }));
  }
});
