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
    }
    if (chessStore.wanted) chessStoreRun();
  });
}
Module.chessPersist = function () {
  chessStore.wanted = true;
  if (!chessStore.running) chessStoreRun();
};

var chessStarted = false;
Module.postRun = Module.postRun || [];
Module.postRun.push(function () { chessStarted = true; });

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
  putFile: function (name, bytes) {
    FS.writeFile('/data/' + name, bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));
    Module.chessPersist();
  }
};
