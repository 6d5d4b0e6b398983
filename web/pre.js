// The page's runtime around the game (joined into the game's script): the data folder kept in the
// browser's storage, the back gesture, and the test interface window.chessTest.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.CHESS_DATA_DIR = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  // The game starts only once the saved games and settings are back from storage.
  addRunDependency('chess-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('Saved data not read: ' + err);
    removeRunDependency('chess-data');
  });
});

// Copies of the data folder to storage, one at a time; a write during a copy asks for another.
var chessStore = { wanted: false, running: false };
function chessStoreRun() {
  chessStore.running = true;
  chessStore.wanted = false;
  FS.syncfs(false, function (err) {
    chessStore.running = false;
    if (err) {
      console.error('Saved data not stored: ' + err);
      Module.ccall('chess_storage_refused', null, ['string'], [String(err && err.message || err)]);
    } else {
      Module._chess_storage_stored();
    }
    if (chessStore.wanted) chessStoreRun();
  });
}
Module.chessPersist = function () {
  chessStore.wanted = true;
  if (!chessStore.running) chessStoreRun();
};

// The game's clipboard. The write runs in the frame that took the tap, inside the tap's user activation;
// it is asynchronous, and a refusal that comes later (the permission denied, the page lost its focus)
// is told by a toast. Pages without the asynchronous clipboard (plain http from another machine) use the
// old copy command, which answers at once. Returns 1 when the text was handed over.
Module.chessClipboardWrite = function (text) {
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).catch(function (err) {
      console.error('Clipboard refused: ' + err);
      Module.ccall('chess_clipboard_refused', null, ['string'], [String(err && err.message || err)]);
    });
    return 1;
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
  return ok ? 1 : 0;
};

// The page's query options become the game's command line: "?stats" is `chess --stats`.
Module.arguments = Module.arguments || [];
if (/(^|[?&])stats(=|&|$)/.test(location.search)) Module.arguments.push('--stats');

var chessStarted = false;
Module.postRun = Module.postRun || [];
Module.postRun.push(function () { chessStarted = true; });
// Leaving the page is the end of the run (a page is closed, not quit).
window.addEventListener('pagehide', function () { if (chessStarted) Module._chess_page_hidden(); });

var chessLoading = {
  scene: 'loading', mode: null, playerIsWhite: null, moves: [], fen: null, result: null, reason: null,
  thinking: false
};

window.chessTest = {
  state: function () {
    var s = chessLoading;
    if (chessStarted) {
      try { s = JSON.parse(UTF8ToString(Module._chess_test_state())); } catch (e) { s = chessLoading; }
    }
    s = Object.assign({}, s);
    s.saved = !chessStore.wanted && !chessStore.running;
    return s;
  },
  // Page coordinates (CSS pixels) of a control's centre, or null unless a tap there reaches it.
  point: function (name) {
    if (!chessStarted) return null;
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
