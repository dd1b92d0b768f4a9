// The web build's smoke test, run by web/smoke/run-smoke.py in headless Chromium: the game's page
// in a frame the size of a phone, driven by synthetic touches as a player's finger would, its
// state read between them (torello_web_state: the script's `dump`). Every line goes to the test's
// server (POST /log); the last is "SMOKE PASS" or "SMOKE FAIL: why".
//   ?w=360&h=640  the frame's size (CSS pixels)   ?shots=1  screenshots at each step (POST /shot)
//   ?steps=all|first  all: the whole run; first: only the first start (screenshots in any size)
// What a page cannot do itself (a touch the browser trusts as a gesture, Chromium's installability
// check) it asks the runner for: "ASK n what args" in the log, answered through smokeAnswer(n, value).
(function () {
  var params = new URLSearchParams(location.search);
  var W = +(params.get('w') || 360), H = +(params.get('h') || 640);
  var shots = params.get('shots') === '1';
  var steps = params.get('steps') || 'all';
  var started = performance.now();
  var frame = document.createElement('iframe');
  frame.width = W;
  frame.height = H;
  document.body.appendChild(frame);

  function post(path, body) {
    return fetch(path, { method: 'POST', body: body }).catch(function () {});
  }
  function log(text) {
    var line = '[' + ((performance.now() - started) / 1000).toFixed(2) + ' s] ' + text;
    console.log(line);
    return post('/log', line);
  }
  function sleep(ms) { return new Promise(function (r) { setTimeout(r, ms); }); }
  var answers = {}, nextAsk = 1;
  window.smokeAnswer = function (n, value) { answers[n] = value; };
  async function ask(what, args, seconds) {
    var n = nextAsk++;
    await log('ASK ' + n + ' ' + what + ' ' + JSON.stringify(args || {}));
    for (var i = 0; i < (seconds || 30) * 10 && !(n in answers); i++) await sleep(100);
    if (!(n in answers)) throw new Error('the runner did not answer ' + what);
    return answers[n];
  }
  // A tap the browser counts as the player's gesture (sent by the runner through DevTools).
  async function trustedTap(x, y, anchor) {
    var p = at(x, y, anchor);
    await ask('tap', p);
    await sleep(120);
  }
  function audioContext() {
    var m = game();
    return m && m.SDL2 && m.SDL2.audioContext;
  }
  // Listens to what the game's sound node renders: blocks rendered, and those with sound in them.
  function probeAudio() {
    var m = game();
    var node = m && m.SDL2 && m.SDL2.audio && m.SDL2.audio.scriptProcessorNode;
    if (!node) return null;
    var probe = { blocks: 0, loud: 0 };
    var play = node.onaudioprocess;
    node.onaudioprocess = function (e) {
      play.call(this, e);
      var peak = 0;
      for (var c = 0; c < e.outputBuffer.numberOfChannels; c++) {
        var d = e.outputBuffer.getChannelData(c);
        for (var i = 0; i < d.length; i++) peak = Math.max(peak, Math.abs(d[i]));
      }
      probe.blocks++;
      if (peak > 1e-4) probe.loud++;
    };
    return probe;
  }
  async function listen(probe, ms) {
    probe.blocks = 0;
    probe.loud = 0;
    await sleep(ms);
    return { blocks: probe.blocks, loud: probe.loud };
  }
  async function bytesSent() {
    var r = await fetch('/test/bytes');
    return +(await r.text());
  }
  async function network(on) {
    await fetch('/test/network?' + (on ? 'on' : 'off'), { method: 'POST' });
  }
  function game() { return frame.contentWindow && frame.contentWindow.Module; }
  function state() {
    var m = game();
    if (!m || !m.calledRun) return null;
    try { return JSON.parse(m.ccall('torello_web_state', 'string', [], [])); } catch (e) { return null; }
  }
  async function until(what, test, seconds) {
    var end = performance.now() + seconds * 1000;
    for (;;) {
      var s = state();
      if (s && test(s)) return s;
      if (performance.now() > end) throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify(s));
      await sleep(100);
    }
  }
  // A point of the game's 720x1280 reference screen in the frame's CSS pixels (the game fits the
  // reference screen's width in a portrait frame and centres it).
  // A button anchored to the bottom edge keeps its distance from that edge instead.
  // The canvas sits inside the screen's safe area: the points are the canvas's, moved by its place.
  function at(x, y, anchor) {
    var c = frame.contentWindow && frame.contentWindow.document.getElementById('canvas');
    var r = c ? c.getBoundingClientRect() : { left: 0, top: 0, width: W, height: H };
    var scale = r.width / 720;
    if (anchor === 'bottom') return { x: r.left + x * scale, y: r.top + r.height - (1280 - y) * scale };
    if (anchor === 'top') return { x: r.left + x * scale, y: r.top + y * scale };
    return { x: r.left + x * scale, y: r.top + r.height / 2 + (y - 640) * scale };
  }
  var nextId = 1;
  function touch(type, p, id) {
    var w = frame.contentWindow, canvas = w.document.getElementById('canvas');
    var t = new w.Touch({ identifier: id, target: canvas, clientX: p.x, clientY: p.y,
                          screenX: p.x, screenY: p.y, pageX: p.x, pageY: p.y });
    var live = type === 'touchend' ? [] : [t];
    canvas.dispatchEvent(new w.TouchEvent(type, { touches: live, targetTouches: live, changedTouches: [t],
                                                  bubbles: true, cancelable: true }));
  }
  async function tap(x, y, anchor) {
    var id = nextId++, p = at(x, y, anchor);
    touch('touchstart', p, id);
    await sleep(60);
    touch('touchend', p, id);
    await sleep(60);
  }
  async function swipe(x0, x1, y) {
    var id = nextId++;
    touch('touchstart', at(x0, y), id);
    for (var i = 1; i <= 6; i++) {
      await sleep(30);
      touch('touchmove', at(x0 + (x1 - x0) * i / 6, y), id);
    }
    await sleep(30);
    touch('touchend', at(x1, y), id);
  }
  // What Chromium shows of the frame, taken by the test's runner (run-smoke.py) through the
  // DevTools protocol; the page waits for it.
  async function shot(name) {
    if (!shots) return;
    await sleep(400);  // the screen has settled
    await log('SHOT ' + name + '-' + W + 'x' + H);
    for (var i = 0; i < 50; i++) {
      var r = await fetch('/shot-done/' + name + '-' + W + 'x' + H + '.png');
      if (r.ok) return;
      await sleep(100);
    }
    await log('screenshot ' + name + ' was not taken');
  }
  // Frames per second of the page (the game runs one frame per animation frame) over `seconds`.
  async function measure(seconds) {
    if (params.get('measure') !== '1') return;
    var w = frame.contentWindow, frames = 0, running = true;
    function count() { frames++; if (running) w.requestAnimationFrame(count); }
    await log('MEASURE start');
    var t0 = performance.now();
    w.requestAnimationFrame(count);
    await sleep(seconds * 1000);
    running = false;
    var spent = (performance.now() - t0) / 1000;
    await log('MEASURE end: ' + (frames / spent).toFixed(1) + ' frames per second over ' + spent.toFixed(1) + ' s');
  }
  var cjkLoaded = false, cjkLoads = 0;
  function cjkAfterReload() { return cjkLoads > 1; }
  window.torelloSmokeLog = function (text) {
    if (text.indexOf('CJK font loaded') >= 0) { cjkLoaded = true; cjkLoads++; }
    post('/log', '  page: ' + text);
  };
  function load() {
    return new Promise(function (resolve) {
      frame.onload = resolve;
      frame.src = '/index.html?' + Date.now();
    });
  }
  // The longest tasks the page has run so far (Long Tasks API), longest first.
  function longTasks(w) {
    var tasks = (w.torelloLongTasks || []).slice().sort(function (a, b) { return b.ms - a.ms; });
    if (!tasks.length) return 'no task of 50 ms or more';
    return 'longest task ' + tasks[0].ms + ' ms (' + tasks.length + ' of 50 ms or more: ' +
           tasks.slice(0, 6).map(function (t) { return t.ms + ' ms at ' + t.at; }).join(', ') + ')';
  }
  // The phone's Back gesture: one step back in the frame's history.
  async function back() {
    frame.contentWindow.history.back();
    await sleep(400);
  }
  async function firstFrame() {
    for (var i = 0; i < 900 && !frame.contentWindow.torelloFirstFrame_ms; i++) await sleep(100);
    var ms = frame.contentWindow.torelloFirstFrame_ms;
    await log('first frame drawn ' + (ms ? Math.round(ms) + ' ms' : 'never') + ' after the page began to load');
  }

  async function run() {
    await log('smoke: frame ' + W + 'x' + H + ', devicePixelRatio ' + devicePixelRatio + ', language ' + navigator.language +
              ', touch points ' + navigator.maxTouchPoints);
    await bytesSent();
    await load();
    await firstFrame();
    var s = await until('the first start to reach the tutorial', function (s) { return s.scene === 'Tutorial'; }, 90);
    await log('first start reached the tutorial (tutorial done: ' + s.tutorial + ')');
    var fw = frame.contentWindow;
    await sleep(1000);  // the tutorial's first second
    await log('first start: ' + longTasks(fw));
    var c = fw.document.getElementById('canvas');
    await log('canvas ' + c.width + 'x' + c.height + ' pixels shown at ' + c.clientWidth + 'x' + c.clientHeight +
              ' from ' + c.offsetLeft + ',' + c.offsetTop);
    var rotate = fw.document.getElementById('rotate');
    if (fw.getComputedStyle(rotate).display !== 'none') {
      // A phone held sideways: the prompt to turn it, the game paused behind it.
      await log('sideways: "' + fw.document.getElementById('rotate-text').textContent + '" over the ' +
                state().scene);
      await shot('rotate');
      await log('SMOKE PASS');
      return;
    }
    await shot('tutorial');
    // Sound waits for the player's first gesture; one tap that the browser trusts starts it.
    var ctx = audioContext();
    var before = ctx ? ctx.state : 'none';
    await trustedTap(130, 1176, 'bottom');  // Back: the tutorial is done
    for (var i = 0; i < 20 && ctx && ctx.state !== 'running'; i++) await sleep(100);
    await log('audio context ' + before + ' before the first touch, ' + (ctx ? ctx.state : 'none') + ' after it');
    if (!ctx || ctx.state !== 'running') throw new Error('the first touch did not start the sound');
    if (steps === 'first') {
      await until('the main menu', function (s) { return s.scene === 'MainMenu'; }, 30);
      await shot('mainmenu-reward');
      await tap(360, 858);  // OK on the daily bonus
      await until('the daily bonus to close', function (s) { return s.windows.length === 0; }, 30);
      await shot('mainmenu');
      await log('SMOKE PASS');
      return;
    }
    s = await until('the main menu', function (s) { return s.scene === 'MainMenu'; }, 30);
    await log('main menu after the tutorial (windows: ' + s.windows.join(',') + ')');
    await tap(360, 858);  // OK on the daily bonus
    s = await until('the daily bonus to close', function (s) { return s.windows.length === 0; }, 30);
    var goldBefore = s.gold;
    await shot('mainmenu');
    await tap(360, 508);  // Easy
    await until('the item list', function (s) { return s.windows.indexOf('ShopItemGroup') >= 0; }, 30);
    await tap(360, 1092);  // Ready!
    s = await until('the stage in play', function (s) {
      return s.scene === 'GameStage' && s.stageState === 'SS_Play' && s.moverColumn !== null;
    }, 30);
    var from = s.moverColumn;
    await log('the stage is in play, the mover under column ' + from);
    await swipe(200, 450, 1000);
    s = await until('the mover to move', function (s) { return s.moverColumn !== null && s.moverColumn !== from; }, 10);
    await log('a swipe moved the mover from column ' + from + ' to ' + s.moverColumn);
    // A desktop browser's keyboard: the left arrow brings the mover back.
    var moved = s.moverColumn;
    var kw = frame.contentWindow;
    var arrow = { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37, which: 37, bubbles: true, cancelable: true };
    kw.dispatchEvent(new kw.KeyboardEvent('keydown', arrow));
    await sleep(80);
    kw.dispatchEvent(new kw.KeyboardEvent('keyup', arrow));
    s = await until('the left arrow to move the mover', function (s) {
      return s.moverColumn !== null && s.moverColumn !== moved;
    }, 10);
    await log('the left arrow moved the mover from column ' + moved + ' to ' + s.moverColumn);
    await sleep(4000);
    await shot('stage');
    await measure(10);
    // The screen stays on while the game is played (where the browser grants the lock).
    var lockState = game().torelloWakeLockState();
    await log('playing: wake lock wanted ' + lockState.wanted + ', held ' + lockState.held);
    if (!lockState.wanted) throw new Error('no wake lock wanted while playing');
    // The Back gesture pauses the game as Escape does; Escape goes on with it.
    var backState = game().torelloBackState();
    if (!backState.guarded) throw new Error('the page has no history entry for the Back gesture after a tap');
    await back();
    s = await until('Back to pause the game', function (s) { return s.stageState === 'SS_Option'; }, 10);
    await sleep(1200);
    lockState = game().torelloWakeLockState();
    await log('Back: the game paused (' + s.windows.join(',') + '), wake lock wanted ' + lockState.wanted);
    if (lockState.wanted) throw new Error('the wake lock is still wanted in the pause');
    await shot('stage-back');
    var esc = { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true, cancelable: true };
    kw.dispatchEvent(new kw.KeyboardEvent('keydown', esc));
    await sleep(80);
    kw.dispatchEvent(new kw.KeyboardEvent('keyup', esc));
    s = await until('Escape to go on with the game', function (s) { return s.stageState === 'SS_Play'; }, 10);
    await log('Escape: the game goes on');
    // The page is hidden: the game pauses (and saves) through the application-pause hook, and the
    // sound it renders stops.
    var m = game();
    var probe = probeAudio();
    if (!probe) throw new Error('no sound node to listen to');
    var heard = await listen(probe, 1500);
    await log('playing: ' + heard.loud + ' of ' + heard.blocks + ' sound blocks rendered had sound');
    if (heard.loud === 0) throw new Error('no sound while playing');
    m.torelloPageHidden(true);
    await sleep(300);
    s = state();
    heard = await listen(probe, 1500);
    await log('hidden: ' + JSON.stringify(s.windows) + ', audio context ' + audioContext().state + ', ' + heard.loud +
              ' of ' + heard.blocks + ' sound blocks rendered had sound');
    if (heard.loud !== 0) throw new Error('the hidden page was not silent');
    m.torelloPageHidden(false);
    await sleep(300);
    heard = await listen(probe, 1500);
    await log('shown again: audio context ' + audioContext().state + ', ' + heard.loud + ' of ' + heard.blocks +
              ' sound blocks had sound');
    if (heard.loud === 0) throw new Error('the sound did not come back with the page');
    // Progress kept across a reload: the tutorial stays done and the gold stays.
    s = state();
    var kept = { tutorial: s.tutorial, gold: goldBefore };
    // No write-back asked for here: the store's saves have been written back by themselves.
    var storage = m.torelloStorageState();
    for (var i = 0; i < 50 && storage.busy; i++) { await sleep(100); storage = m.torelloStorageState(); }
    if (storage.written === 0) throw new Error('no save of the store was written back to IndexedDB');
    await log('the store\'s saves were written back to IndexedDB ' + storage.written + ' times');
    var stored = m.torelloStoredBytes();
    var estimate = fw.navigator.storage && fw.navigator.storage.estimate ? await fw.navigator.storage.estimate() : {};
    await log('stored after a game: ' + JSON.stringify(stored) + ' bytes in the data folder (IndexedDB); the origin uses ' +
              JSON.stringify(estimate.usageDetails || estimate.usage));
    if (stored.total > 8e6) throw new Error('the data folder holds ' + stored.total + ' bytes');
    // The service worker keeps the game for the next visit.
    var reg = await Promise.race([fw.navigator.serviceWorker.ready, sleep(60000)]);
    if (!reg) throw new Error('no service worker became active');
    var firstBytes = await bytesSent();
    await log('first visit: ' + firstBytes + ' bytes over the network (the page, then the service worker\'s copies)');
    await load();
    await firstFrame();
    fw = frame.contentWindow;
    if (!fw.navigator.serviceWorker.controller) throw new Error('the service worker does not control the second visit');
    await log('second visit: controlled by the service worker, ' + (await bytesSent()) + ' bytes over the network');
    s = await until('the game after the reload', function (s) { return s.scene === 'MainMenu' || s.scene === 'Tutorial'; }, 90);
    if (s.scene !== 'MainMenu' || s.tutorial !== true)
      throw new Error('the reload lost the progress: ' + JSON.stringify(s) + ' (before: ' + JSON.stringify(kept) + ')');
    if (s.gold < kept.gold)
      throw new Error('the reload lost gold: ' + s.gold + ' < ' + kept.gold);
    await log('after a reload: the main menu, tutorial done, gold ' + s.gold + ' (before the game ' + kept.gold + ')');
    // Korean chosen in the language list: the CJK font comes then, and the texts are drawn again.
    await sleep(1500);
    // Back closes the top window; at the main menu it asks, as the desktop's Escape, whether to quit.
    async function escapeKey() {
      var w = frame.contentWindow;
      var esc = { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true, cancelable: true };
      w.dispatchEvent(new w.KeyboardEvent('keydown', esc));
      await sleep(80);
      w.dispatchEvent(new w.KeyboardEvent('keyup', esc));
    }
    await trustedTap(648, 72, 'top');  // the options (a gesture: the page's history entry for Back)
    await until('the options', function (s) { return s.windows.indexOf('OptionWindow') >= 0; }, 30);
    await back();
    s = await until('Back to close the options', function (s) { return s.windows.indexOf('OptionWindow') < 0; }, 10);
    await log('Back closed the options (windows: ' + s.windows.join(',') + ')');
    await trustedTap(648, 72, 'top');
    await until('the options', function (s) { return s.windows.indexOf('OptionWindow') >= 0; }, 30);
    await escapeKey();
    await until('Escape to close the options', function (s) { return s.windows.length === 0; }, 10);
    await back();
    s = await until('Back at the main menu to ask about quitting', function (s) {
      return s.windows.indexOf('QuitWindow') >= 0;
    }, 10);
    await log('Back at the main menu: the quit window');
    await shot('mainmenu-back');
    await escapeKey();
    await until('Escape to close the quit window', function (s) { return s.windows.length === 0; }, 10);
    await tap(648, 72, 'top');  // the options
    await until('the options', function (s) { return s.windows.indexOf('OptionWindow') >= 0; }, 30);
    await tap(360, 828);  // Language
    await until('the language list', function (s) { return s.windows.indexOf('LanguageWindow') >= 0; }, 30);
    await shot('languages');
    // A browser that asks for Korean, Japanese or Chinese has had the CJK font since the start.
    var cjkAsked = /^(ko|ja|zh)/i.test(navigator.language);
    if (cjkLoaded && !cjkAsked) throw new Error('the CJK font came before Korean was chosen');
    if (!cjkLoaded && cjkAsked) throw new Error('the browser asks for ' + navigator.language + ' but the CJK font did not come');
    await tap(510, 446);  // 한국어
    for (var i = 0; i < 100 && !cjkLoaded; i++) await sleep(100);
    if (!cjkLoaded) throw new Error('choosing Korean did not bring the CJK font');
    await log('Korean chosen: the CJK font came');
    await sleep(500);
    await shot('languages-korean');
    // The network cut: a reload reaches the main menu (in Korean, the CJK font from the worker's
    // cache) and plays.
    await sleep(1000);
    await bytesSent();
    await network(false);
    try {
      await load();
      await firstFrame();
      s = await until('the main menu offline', function (s) { return s.scene === 'MainMenu'; }, 90);
      await sleep(1500);
      await log('offline: the main menu (CJK font ' + (cjkAfterReload() ? 'there' : 'missing') + ')');
      await tap(360, 508);  // Easy
      await until('the item list offline', function (s) { return s.windows.indexOf('ShopItemGroup') >= 0; }, 30);
      await tap(360, 1092);  // Ready!
      s = await until('the stage in play offline', function (s) {
        return s.scene === 'GameStage' && s.stageState === 'SS_Play' && s.moverColumn !== null;
      }, 30);
      await log('offline: a game is in play, ' + (await bytesSent()) + ' bytes of game files served by the network');
      await shot('offline-stage');
    } finally {
      await network(true);
    }
    // Sharing where the browser has no share sheet (this one): the picture downloaded, the message
    // on the clipboard, after the player's tap.
    await trustedTap(360, 1000);
    var m2 = game();
    if (!m2.ccall('torello_web_screenshot', 'number', ['string'], ['/tmp/share-test.png']))
      throw new Error('no picture to share');
    var picture = m2.FS.readFile('/tmp/share-test.png');
    var shared = await new Promise(function (resolve) {
      var heard = null;
      window.torelloSmokeLog = (function (log) {
        return function (text) {
          if (text.indexOf('share: ') === 0 && !heard) { heard = text; resolve(text); }
          log(text);
        };
      })(window.torelloSmokeLog);
      m2.torelloShare(0, 'Torello', 'I scored 1234 in Torello https://example.org/torello', picture);
      setTimeout(function () { resolve(heard || 'no answer'); }, 5000);
    });
    await log('share: ' + shared);
    var clip = await frame.contentWindow.navigator.clipboard.readText().catch(function (e) { return 'unreadable: ' + e; });
    var files = await ask('downloads', {});
    await log('share: clipboard "' + clip + '", downloads ' + JSON.stringify(files));
    if (clip !== 'I scored 1234 in Torello https://example.org/torello') throw new Error('the share did not copy the message');
    if (!Object.keys(files).some(function (n) { return /^torello-\d+\.png$/.test(n) && files[n] === picture.length; }))
      throw new Error('the share did not download the picture');
    var installable = await ask('installable', {}, 60);
    await log('installability: ' + JSON.stringify(installable));
    if (!installable || installable.errors === undefined || installable.errors.length)
      throw new Error('Chromium does not count the page installable: ' + JSON.stringify(installable));
    await log('SMOKE PASS');
  }

  run().catch(function (e) { log('SMOKE FAIL: ' + (e && e.message ? e.message : e)); });
})();
