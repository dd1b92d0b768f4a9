// The web build's smoke test, run by web/smoke/run-smoke.py in headless Chromium: the game's page
// in a frame the size of a phone, driven by synthetic touches as a player's finger would, its
// state read between them (torello_web_state: the script's `dump`). Every line goes to the test's
// server (POST /log); the last is "SMOKE PASS" or "SMOKE FAIL: why".
//   ?w=360&h=640  the frame's size (CSS pixels)   ?shots=1  screenshots at each step (POST /shot)
//   ?steps=all|first  all: the whole run; first: only the first start (screenshots in any size)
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
  function at(x, y, anchor) {
    var scale = W / 720;
    if (anchor === 'bottom') return { x: x * scale, y: H - (1280 - y) * scale };
    if (anchor === 'top') return { x: x * scale, y: y * scale };
    return { x: x * scale, y: H / 2 + (y - 640) * scale };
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
  var cjkLoaded = false;
  window.torelloSmokeLog = function (text) {
    if (text.indexOf('CJK font loaded') >= 0) cjkLoaded = true;
    post('/log', '  page: ' + text);
  };
  function load() {
    return new Promise(function (resolve) {
      frame.onload = resolve;
      frame.src = '/index.html?' + Date.now();
    });
  }
  async function firstFrame() {
    for (var i = 0; i < 900 && !frame.contentWindow.torelloFirstFrame_ms; i++) await sleep(100);
    var ms = frame.contentWindow.torelloFirstFrame_ms;
    await log('first frame drawn ' + (ms ? Math.round(ms) + ' ms' : 'never') + ' after the page began to load');
  }

  async function run() {
    await log('smoke: frame ' + W + 'x' + H + ', devicePixelRatio ' + devicePixelRatio + ', language ' + navigator.language);
    await load();
    await firstFrame();
    var s = await until('the first start to reach the tutorial', function (s) { return s.scene === 'Tutorial'; }, 90);
    await log('first start reached the tutorial (tutorial done: ' + s.tutorial + ')');
    var c = frame.contentWindow.document.getElementById('canvas');
    await log('canvas ' + c.width + 'x' + c.height + ' pixels shown at ' + c.clientWidth + 'x' + c.clientHeight);
    await shot('tutorial');
    if (steps === 'first') {
      await tap(130, 1176, 'bottom');  // Back
      await until('the main menu', function (s) { return s.scene === 'MainMenu'; }, 30);
      await shot('mainmenu-reward');
      await tap(360, 858);  // OK on the daily bonus
      await until('the daily bonus to close', function (s) { return s.windows.length === 0; }, 30);
      await shot('mainmenu');
      await log('SMOKE PASS');
      return;
    }
    await tap(130, 1176, 'bottom');  // Back: the tutorial is done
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
    // The page is hidden: the game pauses (and saves) through the application-pause hook.
    var m = game();
    m._engine_web_pause(1);
    s = state();
    await log('hidden: ' + JSON.stringify(s.windows));
    m._engine_web_pause(0);
    await sleep(500);
    // Progress kept across a reload: the tutorial stays done and the gold stays.
    s = state();
    var kept = { tutorial: s.tutorial, gold: goldBefore };
    // No write-back asked for here: the store's saves have been written back by themselves.
    var storage = m.torelloStorageState();
    for (var i = 0; i < 50 && storage.busy; i++) { await sleep(100); storage = m.torelloStorageState(); }
    if (storage.written === 0) throw new Error('no save of the store was written back to IndexedDB');
    await log('the store\'s saves were written back to IndexedDB ' + storage.written + ' times');
    await load();
    await firstFrame();
    s = await until('the game after the reload', function (s) { return s.scene === 'MainMenu' || s.scene === 'Tutorial'; }, 90);
    if (s.scene !== 'MainMenu' || s.tutorial !== true)
      throw new Error('the reload lost the progress: ' + JSON.stringify(s) + ' (before: ' + JSON.stringify(kept) + ')');
    if (s.gold < kept.gold)
      throw new Error('the reload lost gold: ' + s.gold + ' < ' + kept.gold);
    await log('after a reload: the main menu, tutorial done, gold ' + s.gold + ' (before the game ' + kept.gold + ')');
    // Korean chosen in the language list: the CJK font comes then, and the texts are drawn again.
    await sleep(1500);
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
    await log('SMOKE PASS');
  }

  run().catch(function (e) { log('SMOKE FAIL: ' + (e && e.message ? e.message : e)); });
})();
