// The page's side of the web build, run before the game starts (linked with --pre-js).
//  - The data folder (the engine's default, under HOME) is IndexedDB through IDBFS: loaded before
//    main, written back after every save of the store and when the page is hidden or closed.
//  - The tables and Latin fonts come in the first download; the CJK font is fetched when Korean,
//    Japanese or Chinese is detected or chosen.
//  - A hidden tab pauses the game through the application-pause hook (a hidden page gets no
//    animation frames, so the pause is delivered at once).
var torelloDataDir = '/home/web_user/.local/share/torello';
var torelloFontDir = '/fonts';
var torelloCjkFonts = ['NotoSansCJK-Regular.ttc', 'NotoSansCJK-Bold.ttc'];
var torelloCjkState = 'absent';  // absent, loading, present
var torelloCjkWaiting = [];
var torelloSyncBusy = false;
var torelloSyncAgain = false;
var torelloSyncWaiting = [];

function torelloLog(text) {
  if (Module['onLog']) Module['onLog'](text);
}

// Writes the data folder back to IndexedDB; a request during a write runs once it has ended.
function torelloSync(done) {
  if (done) torelloSyncWaiting.push(done);
  if (torelloSyncBusy) {
    torelloSyncAgain = true;
    return;
  }
  torelloSyncBusy = true;
  var waiting = torelloSyncWaiting;
  torelloSyncWaiting = [];
  FS.syncfs(false, function (err) {
    torelloSyncBusy = false;
    if (!err) torelloWriteBacks++;
    if (err) torelloLog('storage: writing back failed: ' + err);
    if (Module['onStorageWritten']) Module['onStorageWritten'](!err);
    waiting.forEach(function (f) { f(); });
    if (torelloSyncAgain) {
      torelloSyncAgain = false;
      torelloSync();
    }
  });
}
var torelloWriteBacks = 0;  // write-backs finished
Module['engineStorageWritten'] = function () { torelloSync(); };
Module['torelloSync'] = torelloSync;
// For the smoke test: how many write-backs have finished, and whether one is under way.
Module['torelloStorageState'] = function () {
  return { written: torelloWriteBacks, busy: torelloSyncBusy || torelloSyncAgain };
};

function torelloNeedsCjk(language) {
  return /^(ko|ja|zh)/i.test(language) || /^(Korean|Japanese|Chinese)/.test(language);
}

// Fetches the CJK font into the font folder; `done` runs when it is there (or has failed).
function torelloLoadCjk(done) {
  if (torelloCjkState === 'present') { if (done) done(); return; }
  if (done) torelloCjkWaiting.push(done);
  if (torelloCjkState === 'loading') return;
  torelloCjkState = 'loading';
  var started = performance.now();
  Promise.all(torelloCjkFonts.map(function (name) {
    return fetch('fonts/' + name).then(function (r) {
      if (!r.ok) throw new Error(name + ': HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile(torelloFontDir + '/' + name, new Uint8Array(bytes));
      return bytes.byteLength;
    });
  })).then(function (sizes) {
    torelloCjkState = 'present';
    torelloLog('fonts: CJK font loaded (' + sizes.reduce(function (a, b) { return a + b; }, 0) +
               ' bytes, ' + Math.round(performance.now() - started) + ' ms)');
  }, function (err) {
    torelloCjkState = 'absent';
    torelloLog('fonts: the CJK font could not be loaded: ' + err);
  }).then(function () {
    var waiting = torelloCjkWaiting;
    torelloCjkWaiting = [];
    waiting.forEach(function (f) { f(); });
  });
}

// The game chose a language (Localization::Load).
Module['torelloLanguageChosen'] = function (language) {
  if (!torelloNeedsCjk(language) || torelloCjkState === 'present') return;
  torelloLoadCjk(function () {
    if (torelloCjkState === 'present' && Module['calledRun']) Module['_torello_web_fonts_arrived']();
  });
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['TORELLO_ASSETS'] = '/assets';
  ENV['TORELLO_FONT_DIR'] = torelloFontDir;
  // The page turns touches into the mouse's events itself (index.html): SDL must not as well.
  ENV['SDL_TOUCH_MOUSE_EVENTS'] = '0';
  FS.mkdirTree(torelloDataDir);
  FS.mount(IDBFS, {}, torelloDataDir);
  addRunDependency('torello-storage');
  FS.syncfs(true, function (err) {
    if (err) torelloLog('storage: reading IndexedDB failed: ' + err);
    removeRunDependency('torello-storage');
  });
  var language = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  if (torelloNeedsCjk(language)) {
    addRunDependency('torello-cjk-font');
    torelloLoadCjk(function () { removeRunDependency('torello-cjk-font'); });
  }
});

(function () {
  if (typeof document === 'undefined') return;
  function hidden() {
    if (Module['calledRun']) Module['_engine_web_pause'](1);
    torelloSync();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      hidden();
    } else if (Module['calledRun']) {
      Module['_engine_web_pause'](0);
    }
  });
  window.addEventListener('pagehide', hidden);
})();
