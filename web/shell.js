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

// For the smoke test and the figures: the files of the data folder (what IndexedDB keeps), as
// bytes by top folder under it, and in all.
Module['torelloStoredBytes'] = function () {
  var sizes = { total: 0 };
  function walk(path, top) {
    FS.readdir(path).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var full = path + '/' + name, st = FS.stat(full);
      if (FS.isDir(st.mode)) return walk(full, top || name);
      sizes.total += st.size;
      sizes[top || name] = (sizes[top || name] || 0) + st.size;
    });
  }
  walk(torelloDataDir, '');
  return sizes;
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

// The rotate prompt (index.html) in the game's language.
var torelloRotateTexts = {
  English: 'Turn your phone upright to play',
  Korean: '휴대폰을 세로로 돌려서 플레이하세요',
  Japanese: 'スマホを縦向きにしてプレイしてください',
  ChineseSimplified: '请把手机竖过来玩',
  ChineseTraditional: '請把手機豎過來玩',
  Spanish: 'Gira el teléfono en vertical para jugar',
  Portuguese: 'Vire o telefone na vertical para jogar',
  French: 'Tournez le téléphone à la verticale pour jouer',
  German: 'Halte das Handy hochkant, um zu spielen',
  Russian: 'Поверните телефон вертикально, чтобы играть',
  Italian: 'Ruota il telefono in verticale per giocare'
};

// Until the game has chosen its language (it may wait paused behind the prompt), the browser's.
(function () {
  if (typeof document === 'undefined' || typeof navigator === 'undefined') return;
  var asked = ((navigator.languages && navigator.languages[0]) || navigator.language || '').toLowerCase();
  var byCode = { ko: 'Korean', ja: 'Japanese', es: 'Spanish', pt: 'Portuguese', fr: 'French', de: 'German',
                 ru: 'Russian', it: 'Italian' };
  var name = /^zh-(tw|hk|mo|hant)/.test(asked) ? 'ChineseTraditional' : /^zh/.test(asked) ? 'ChineseSimplified'
                                                                                        : byCode[asked.slice(0, 2)];
  var rotate = document.getElementById('rotate-text');
  if (rotate && name && torelloRotateTexts[name]) rotate.textContent = torelloRotateTexts[name];
})();

// The game chose a language (Localization::Load).
Module['torelloLanguageChosen'] = function (language) {
  var rotate = typeof document !== 'undefined' && document.getElementById('rotate-text');
  if (rotate && torelloRotateTexts[language]) rotate.textContent = torelloRotateTexts[language];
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

// The page is away while it is hidden or while a phone held sideways shows the rotate prompt
// (index.html): the game pauses through the application-pause hook (a hidden page gets no animation
// frames, so the pause is delivered at once) and every sound stops, the audio context suspended;
// both come back with the page.
(function () {
  if (typeof document === 'undefined') return;
  var away = false;
  var forcedHidden = false;
  var audioWasRunning = false;
  var sideways = window.matchMedia ? window.matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 600px)') : null;
  function audioContext() {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext;
  }
  function update(why) {
    var nowAway = forcedHidden || document.visibilityState === 'hidden' || (sideways !== null && sideways.matches);
    if (nowAway === away) {
      if (nowAway && why === 'pagehide') torelloSync();
      return;
    }
    away = nowAway;
    var ctx = audioContext();
    if (away) {
      if (Module['calledRun']) Module['_engine_web_pause'](1);
      audioWasRunning = !!ctx && ctx.state === 'running';
      if (ctx && ctx.state !== 'closed') ctx.suspend();
      torelloSync();
    } else {
      if (ctx && audioWasRunning) ctx.resume();
      if (Module['calledRun']) Module['_engine_web_pause'](0);
    }
    torelloLog('page ' + (away ? 'away (' + why + '): paused, sound off' : 'back: sound ' + (audioWasRunning ? 'on' : 'waits for a touch')));
  }
  window.torelloPageAway = function () { return away; };
  // For the smoke test: the page as if hidden (true) or shown again (false).
  Module['torelloPageHidden'] = function (hidden) {
    forcedHidden = hidden;
    update(hidden ? 'hidden' : 'shown');
  };
  document.addEventListener('visibilitychange', function () { update('hidden'); });
  window.addEventListener('pagehide', function () { update('pagehide'); });
  if (sideways) sideways.addEventListener('change', function () { update('sideways'); });
  // A game started sideways waits behind the prompt from its first frame.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () { update('sideways'); });
})();

// What the page reads of the game once a second: the scene, the stage's state, the games played
// (torello_web_state, the script's dump). Null before the game runs.
function torelloGameState() {
  if (!Module['calledRun']) return null;
  try { return JSON.parse(Module['ccall']('torello_web_state', 'string', [], [])); } catch (e) { return null; }
}

// A phone's app, beyond the game's own code:
//  - The Back gesture (or button) is the game's Escape: it closes the top window, pauses a game,
//    and at the main menu opens the quit window as the desktop's Escape does; a second Back closes
//    it again. The page keeps one history entry of its own for that, made at a player's gesture (a
//    browser skips entries made without one), and made again at the next gesture after each Back.
//    Quitting from the quit window leaves the page (back past that entry).
//  - The screen stays on while a game is played (a wake lock, let go at the pause, a game's end,
//    the menus, and by the browser when the page is hidden).
//  - Once the first game has been played, the page asks the browser to keep its storage (the
//    progress) even when the device runs short of space.
(function () {
  if (typeof document === 'undefined' || typeof history === 'undefined') return;
  var guarded = false;  // our history entry is there
  var backs = 0;
  // Escape pressed and let go a few frames later (the game reads a key's press frame by frame).
  function escape() {
    function key(type) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27,
                                                     bubbles: true, cancelable: true }));
    }
    key('keydown');
    setTimeout(function () { key('keyup'); }, 80);
  }
  function guard() {
    if (guarded) return;
    guarded = true;
    history.pushState({ torello: 'back' }, '');
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (name) {
    window.addEventListener(name, function (e) { if (e.isTrusted) guard(); }, true);
  });
  window.addEventListener('popstate', function () {
    if (!guarded) return;
    guarded = false;
    if (!Module['calledRun'] || (window.torelloPageAway && window.torelloPageAway())) return;
    backs++;
    torelloLog('back: the game hears Escape (' + backs + ')');
    escape();
  });
  // For the smoke test: what the Back gesture did so far.
  Module['torelloBackState'] = function () { return { guarded: guarded, backs: backs, entries: history.length }; };
  var ended = Module['onGameEnded'];
  Module['onGameEnded'] = function (code) {
    if (ended) ended(code);
    // The quit window's Quit: leave the app, back past our entry to the page before the game (an
    // installed app opened on its own has none: it then shows that the game has ended).
    var steps = guarded ? 2 : 1;
    guarded = false;
    if (history.length > steps) history.go(-steps);
  };

  var lock = null, locking = false, lockWanted = false;
  var persistAsked = false, gamesAtStart = null;
  function wantLock(s) {
    return !!s && s.scene === 'GameStage' && document.visibilityState === 'visible' &&
           ['SS_Option', 'SS_GameOver', 'SS_End', 'SS_Continue'].indexOf(s.stageState) < 0 &&
           !(window.torelloPageAway && window.torelloPageAway());
  }
  function updateLock(s) {
    lockWanted = wantLock(s);
    if (!('wakeLock' in navigator)) return;
    if (lockWanted && !lock && !locking) {
      locking = true;
      navigator.wakeLock.request('screen').then(function (l) {
        locking = false;
        lock = l;
        torelloLog('wake lock: the screen stays on while the game is played');
        l.addEventListener('release', function () { if (lock === l) lock = null; });
        if (!lockWanted) { lock = null; l.release(); }
      }, function (err) {
        locking = false;
        torelloLog('wake lock: refused (' + err.name + ')');
      });
    } else if (!lockWanted && lock) {
      var l = lock;
      lock = null;
      l.release();
      torelloLog('wake lock: let go');
    }
  }
  function askPersist(s) {
    if (persistAsked || !s || typeof s.gameCount !== 'number') return;
    if (gamesAtStart === null) gamesAtStart = s.gameCount;
    // A game played on an earlier visit, or the first one finished now.
    if (gamesAtStart < 1 && s.gameCount <= gamesAtStart) return;
    persistAsked = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (kept) {
      torelloLog('storage: ' + (kept ? 'kept by the browser (persistent)' : 'the browser may clear it when short of space'));
    }, function (err) { torelloLog('storage: persistence refused: ' + err); });
  }
  Module['torelloWakeLockState'] = function () { return { wanted: lockWanted, held: !!lock && !lock.released }; };
  setInterval(function () {
    var s = torelloGameState();
    updateLock(s);
    askPersist(s);
  }, 1000);
  document.addEventListener('visibilitychange', function () { updateLock(torelloGameState()); });
})();

// Sharing (kestrel/desktop/ShareOut.web.cpp): the phone's share sheet with the picture as a file
// where the browser has one (the Web Share API); else the picture is downloaded and the message put
// on the clipboard. The tap on Share is the gesture both need (the game's frame runs within the few
// seconds the browser counts it). The game hears what was done and says so.
Module['torelloShare'] = function (id, subject, message, bytes) {
  var name = 'torello-' + Date.now() + '.png';
  function done(saved, copied) {
    torelloLog('share: ' + (saved ? 'picture downloaded as ' + saved : 'no picture kept') + ', message ' +
               (copied ? 'on the clipboard' : 'not copied'));
    if (Module['calledRun']) Module['ccall']('torello_web_share_done', null, ['number', 'string', 'number'],
                                             [id, saved, copied ? 1 : 0]);
  }
  var file = null;
  try { if (bytes) file = new File([bytes], name, { type: 'image/png' }); } catch (e) {}
  function downloadAndCopy() {
    var saved = '';
    if (file) {
      var url = URL.createObjectURL(file);
      var a = document.createElement('a');
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      saved = name;
    }
    var write = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(message)
                                                                      : Promise.reject(new Error('no clipboard'));
    write.then(function () { done(saved, true); }, function (err) {
      torelloLog('share: the clipboard refused the message (' + err + ')');
      done(saved, false);
    });
  }
  var data = { title: subject, text: message };
  if (file) data.files = [file];
  if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
    navigator.share(data).then(function () {
      torelloLog('share: handed to the share sheet');
      done('', false);
    }, function (err) {
      // The player closed the sheet: nothing more to do. Anything else: the other way.
      if (err && err.name === 'AbortError') done('', false); else downloadAndCopy();
    });
    return;
  }
  downloadAndCopy();
};
