// The page's runtime around the game (joined into the game's script): the data folder kept in the
// browser's storage (one tab at a time), the clipboard, sound, the safe area, and the test interface
// window.chessTest.

// Where the data folder is kept: 'indexeddb', 'none' (the browser gives no storage: the game runs
// without saving and says so) or, until a tab holds the data, 'waiting'.
var chessStorage = { kind: 'waiting', note: null, elsewhere: false, release: null };
var chessChannel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('chess') : null;

function chessIndexedDB() {
  try {
    return typeof indexedDB === 'object' && indexedDB ? indexedDB : null;
  } catch (e) {
    return null;  // a browser that forbids storage may throw on the mere look
  }
}

// Runs the game without saving: its data folder lives in memory only.
function chessWithoutStorage(note) {
  chessStorage.kind = 'none';
  chessStorage.note = note;
}

// Another tab holds the data: this one does not start, so that neither overwrites the other's games.
// "Play here" asks the other tab to give the data up, then this one starts from what it stored.
function chessShowElsewhere(ready) {
  chessStorage.elsewhere = true;
  chessMessage('The game is open in another tab.', 'Play here', function () {
    chessMessage('Waiting for the other tab to put the game away...');
    if (chessChannel) chessChannel.postMessage({ chess: 'take' });
    navigator.locks.request('chess-data', function () {
      chessStorage.elsewhere = false;
      document.getElementById('message').className = '';
      document.getElementById('loading').className = '';
      ready(true);
      return new Promise(function (release) { chessStorage.release = release; });
    });
  });
}

// Another tab wants the data: this one stores what it has, stops, and lets go of it.
if (chessChannel) {
  chessChannel.onmessage = function (e) {
    if (!e.data || e.data.chess !== 'take' || !chessStorage.release) return;
    chessFlush(function () {
      if (typeof Module.pauseMainLoop === 'function') Module.pauseMainLoop();
      chessStorage.kind = 'elsewhere';
      chessStorage.elsewhere = true;
      chessMessage('The game is now open in another tab.', 'Play here', function () { location.reload(); });
      var release = chessStorage.release;
      chessStorage.release = null;
      release();
    });
  };
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.CHESS_DATA_DIR = '/data';
  FS.mkdir('/data');
  // The game starts only once the saved games and settings are back from storage.
  addRunDependency('chess-data');
  var started = false;
  function ready(haveLock) {
    if (started) return;
    started = true;
    if (!haveLock) {
      removeRunDependency('chess-data');
      return;
    }
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, function (err) {
      if (err) chessWithoutStorage("Your games will not be saved: this browser's storage did not open.");
      else chessStorage.kind = 'indexeddb';
      removeRunDependency('chess-data');
    });
  }
  if (!chessIndexedDB()) {
    chessWithoutStorage('Your games will not be saved: this browser gives the page no storage.');
    ready(false);
    return;
  }
  if (!navigator.locks || !navigator.locks.request) {
    ready(true);  // an older browser: one tab is all it can tell
    return;
  }
  navigator.locks.request('chess-data', { ifAvailable: true }, function (lock) {
    if (!lock) {
      chessShowElsewhere(ready);
      return undefined;
    }
    ready(true);
    // Held while the page lives; the browser lets go of it when the tab closes.
    return new Promise(function (release) { chessStorage.release = release; });
  }).catch(function () { ready(true); });
});

// Copies of the data folder to storage, one at a time; a write during a copy asks for another.
var chessStore = { wanted: false, running: false, after: [] };
function chessStoreRun() {
  chessStore.running = true;
  chessStore.wanted = false;
  FS.syncfs(false, function (err) {
    chessStore.running = false;
    if (err) {
      console.debug('Saved data not stored: ' + err);
      Module.ccall('chess_storage_refused', null, ['string'], [String(err && err.message || err)]);
    } else {
      Module._chess_storage_stored();
    }
    if (chessStore.wanted) {
      chessStoreRun();
      return;
    }
    var after = chessStore.after;
    chessStore.after = [];
    after.forEach(function (f) { f(); });
  });
}
Module.chessPersist = function () {
  if (chessStorage.kind !== 'indexeddb') return;
  chessStore.wanted = true;
  if (!chessStore.running) chessStoreRun();
};
// Calls done once everything written so far is in storage.
function chessFlush(done) {
  if (chessStorage.kind === 'indexeddb' && (chessStore.wanted || chessStore.running)) {
    chessStore.after.push(done);
    if (!chessStore.running) chessStoreRun();
  } else {
    done();
  }
}

// The clipboard. WebKit lets a page write to it only from inside the event of the player's tap (not from
// a later frame), so a tap that ends on a Copy control writes the game's text from the event itself,
// before the game sees the tap; the game's own write of the same text then answers with that write.
// Pages without the asynchronous clipboard (plain http from another machine) use the old copy command.
function chessWriteClipboard(text) {
  if (navigator.clipboard && navigator.clipboard.writeText) {
    try {
      return navigator.clipboard.writeText(text);
    } catch (e) {
      return Promise.reject(e);
    }
  }
  var area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.style.position = 'fixed';
  area.style.opacity = '0';
  document.body.appendChild(area);
  area.select();
  var ok = false;
  try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
  document.body.removeChild(area);
  return ok ? Promise.resolve() : Promise.reject(new Error('the browser has no clipboard for this page'));
}
var chessCopy = null;  // the write made from the last tap's event: {text, at, promise}
function chessCopyFromEvent(e) {
  if (!chessStarted) return;
  var p = e.changedTouches ? e.changedTouches[0] : e;
  if (!p) return;
  var r = Module.canvas.getBoundingClientRect();
  if (!(r.width > 0 && r.height > 0)) return;
  var text = Module.ccall('chess_copy_text_at', 'string', ['number', 'number'],
                          [(p.clientX - r.left) / r.width, (p.clientY - r.top) / r.height]);
  if (!text) return;
  var promise = chessWriteClipboard(text);
  promise.catch(function () {});  // answered when the game asks for it
  chessCopy = { text: text, at: performance.now(), promise: promise };
}
window.addEventListener('touchend', chessCopyFromEvent, true);
window.addEventListener('mouseup', chessCopyFromEvent, true);
Module.chessClipboardWrite = function (text) {
  var earlier = chessCopy;
  chessCopy = null;
  if (earlier && earlier.text === text && performance.now() - earlier.at < 5000) return earlier.promise;
  return chessWriteClipboard(text);
};

// Sound: browsers start an audio context only after a gesture they count as one (touchend, not
// touchstart): it is resumed on any of them until it runs.
function chessResumeAudio() {
  var sdl = Module.SDL2;
  var ctx = sdl && sdl.audioContext;
  if (ctx && ctx.state !== 'running' && ctx.state !== 'closed' && !chessAudioAsleep) ctx.resume();
}
var chessAudioAsleep = false;
['touchend', 'pointerup', 'click', 'keydown', 'mousedown'].forEach(function (type) {
  window.addEventListener(type, chessResumeAudio, true);
});

// An idle game asks for no frames: whatever may change what it shows wakes it.
['touchstart', 'touchmove', 'touchend', 'touchcancel', 'pointerdown', 'pointermove', 'pointerup', 'mousedown',
 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup', 'resize', 'orientationchange', 'focus', 'blur',
 'pageshow', 'popstate'].forEach(function (type) {
  window.addEventListener(type, chessWake, { capture: true, passive: true });
});
document.addEventListener('visibilitychange', chessWake);
function chessWake() {
  if (chessStarted && !chessStorage.elsewhere) Module._chess_wake();
}

// The safe area (notches, rounded corners) in CSS pixels, from the page's env(safe-area-inset-*), or
// from "?insets=TOP,RIGHT,BOTTOM,LEFT" (tests; browsers on a desktop report none).
function chessReadSafeArea() {
  var m = /(?:^|[?&])insets=([0-9.]+),([0-9.]+),([0-9.]+),([0-9.]+)/.exec(location.search);
  if (m) {
    Module.chessSafeArea = { top: +m[1], right: +m[2], bottom: +m[3], left: +m[4] };
    return;
  }
  var probe = document.getElementById('safe-area');
  var st = probe ? getComputedStyle(probe) : null;
  Module.chessSafeArea = st ? {
    top: parseFloat(st.paddingTop) || 0, right: parseFloat(st.paddingRight) || 0,
    bottom: parseFloat(st.paddingBottom) || 0, left: parseFloat(st.paddingLeft) || 0
  } : { top: 0, right: 0, bottom: 0, left: 0 };
}
chessReadSafeArea();
window.addEventListener('resize', chessReadSafeArea);
window.addEventListener('orientationchange', chessReadSafeArea);

// The page's query options become the game's command line: "?stats" is `chess --stats`.
Module.arguments = Module.arguments || [];
if (/(^|[?&])stats(=|&|$)/.test(location.search)) Module.arguments.push('--stats');

var chessStarted = false;
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  chessStarted = true;
  // The page's loading screen goes once the game draws its own (the same emblem, in the same place).
  requestAnimationFrame(function () {
    requestAnimationFrame(function () { document.getElementById('loading').className = 'done'; });
  });
  // A game without storage says so once its menu is there.
  if (chessStorage.note) {
    var tell = function () {
      if (window.chessTest.state().scene === 'menu') Module.ccall('chess_toast', null, ['string'], [chessStorage.note]);
      else setTimeout(tell, 250);
    };
    tell();
  }
});
// Hiding the page (another app, the tab closed) stores what is still on its way; leaving it is the end
// of the run (a page is closed, not quit).
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && chessStarted) chessFlush(function () {});
});
window.addEventListener('pagehide', function () {
  if (!chessStarted) return;
  chessFlush(function () {});
  Module._chess_page_hidden();
});

var chessLoading = {
  scene: 'loading', mode: null, playerIsWhite: null, moves: [], fen: null, result: null, reason: null,
  thinking: false, toast: null
};

window.chessTest = {
  // The game's state, and the page's: "saved" (everything the game has written, and the game it plays,
  // is in the browser's storage), "storage" (where the data is kept) and "elsewhere" (another tab has it).
  state: function () {
    var s = chessLoading;
    if (chessStarted) {
      try { s = JSON.parse(UTF8ToString(Module._chess_test_state())); } catch (e) { s = chessLoading; }
    }
    s = Object.assign({}, s);
    s.saved = chessStorage.kind === 'indexeddb' && !chessStore.wanted && !chessStore.running && !s.unsaved;
    delete s.unsaved;
    s.storage = chessStorage.kind;
    s.elsewhere = chessStorage.elsewhere;
    return s;
  },
  // Page coordinates (CSS pixels) of a control's centre, or null unless a tap there reaches it.
  point: function (name) {
    if (!chessStarted || chessStorage.elsewhere) return null;
    var f = JSON.parse(Module.ccall('chess_test_point', 'string', ['string'], [String(name)]));
    if (!f) return null;
    var r = Module.canvas.getBoundingClientRect();
    return { x: r.left + f.x * r.width, y: r.top + f.y * r.height };
  },
  // Frames drawn since the game started, and over how many seconds.
  stats: function () {
    if (!chessStarted) return { frames: 0, seconds: 0 };
    return JSON.parse(UTF8ToString(Module._chess_test_stats()));
  },
  // The game's canvas: its size in units and where its corners are shown (fractions of the page's canvas).
  canvas: function () {
    return chessStarted ? JSON.parse(UTF8ToString(Module._chess_test_canvas())) : null;
  },
  // The safe area the game keeps its controls inside, as fractions of the page.
  safeArea: function () {
    return chessStarted ? JSON.parse(UTF8ToString(Module._chess_test_safe_area())) : null;
  },
  // Milliseconds the computer of a level (0 easy .. 3 expert) searches the FEN position, book off; the
  // frames the game waits for around a search in play are not in it.
  searchMs: function (fen, level) {
    return Module.ccall('chess_test_search', 'number', ['string', 'number'], [String(fen), level | 0]);
  },
  putFile: function (name, bytes) {
    FS.writeFile('/data/' + name, bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
    Module.chessPersist();
  }
};
