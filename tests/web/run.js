// The web build's browser tests: headless Chromium at a phone's viewport playing the served site through
// real touches. Usage: node tests/web/run.js http://127.0.0.1:PORT/ [NAME_PART]   (scripts/web-test serves
// the site and passes its arguments on)
const assert = require('assert');
const { launch, openPage, closeTabs, pointOf, state, until, tap, tapUntil, PHONE } = require('./browser');

const url = process.argv[2];
const only = process.argv[3];  // runs only the tests whose names contain it
if (!url) {
  console.error('usage: run.js SITE_URL');
  process.exit(2);
}

const menu = (s) => s.scene === 'menu';

// Two taps; taps that come while the board still animates the last move are not taken, so they are
// tried again until the move is on the board.
// Run in the page: every toast shown from now on goes to window.toasts, noted at each refresh (the game's
// test interface may not be there yet on a new document).
function noteToasts() {
  window.toasts = [];
  const note = () => {
    const t = window.chessTest && window.chessTest.state().toast;
    if (t && t !== window.toasts[window.toasts.length - 1]) window.toasts.push(t);
    requestAnimationFrame(note);
  };
  requestAnimationFrame(note);
}

async function play(page, from, to) {
  const before = (await state(page)).moves.length;
  for (let attempt = 0; ; ++attempt) {
    await tap(page, 'square:' + from);
    await tap(page, 'square:' + to);
    try {
      return await until(page, (s) => s.moves.length > before, `${from}${to} to be played`, 3000);
    } catch (e) {
      if (attempt === 4) throw e;
    }
  }
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

// One browser profile for the whole run, as a returning visitor has: the saved game and the offline
// copy carry from one test to the next, in this order.
test('a level game: the computer answers, a reload resumes it', async (browser, log) => {
  const page = await openPage(browser, url, log);
  await until(page, menu, 'the menu');
  await tap(page, 'menu:easy');
  let s = await until(page, (s) => s.scene === 'game', 'the game');
  assert.strictEqual(s.mode, 'easy');
  if (!s.playerIsWhite) s = await until(page, (s) => s.moves.length === 1 && !s.thinking, 'the opening move');
  const [from, to] = s.playerIsWhite ? ['e2', 'e4'] : ['e7', 'e5'];
  const mine = s.moves.length;
  await play(page, from, to);
  s = await until(page, (s) => s.moves.length === mine + 2 && !s.thinking, "the computer's answer");
  assert.strictEqual(s.moves[mine], from + to);
  // Every control of the game screen answers where it is drawn.
  for (const name of ['home', 'undo', 'settings', 'hint', 'resign', 'copypgn', 'flip'])
    await pointOf(page, 'game:' + name);
  // "saved" holds only once the answer is in the browser's storage: a reload then resumes with it.
  await until(page, (s) => s.saved, 'the game to reach storage');
  const moves = s.moves, fen = s.fen;
  assert.deepStrictEqual(log.errors, [], 'errors on the console');

  await page.reload({ waitUntil: 'load' });
  await until(page, menu, 'the menu after the reload');
  await tap(page, 'menu:easy');
  s = await until(page, (s) => s.scene === 'game' && s.moves.length === moves.length, 'the resumed game');
  assert.deepStrictEqual(s.moves, moves);
  assert.strictEqual(s.fen, fen);
  await page.close();
});

test("a two-player mate ends in the result window", async (browser, log) => {
  const page = await openPage(browser, url, log);
  await until(page, menu, 'the menu');
  await tap(page, 'menu:two');
  await until(page, (s) => s.scene === 'game' && s.mode === 'two', 'the two-player game');
  // Once the page says "game", the first taps are taken: a quick first move is not lost.
  await page.touchscreen.tap(...Object.values(await pointOf(page, 'square:f2', 0)));
  await page.touchscreen.tap(...Object.values(await pointOf(page, 'square:f3', 0)));
  await until(page, (s) => s.moves.length === 1, 'the first move, tapped at once', 5000);
  for (const [from, to] of [['e7', 'e5'], ['g2', 'g4'], ['d8', 'h4']]) await play(page, from, to);
  const s = await until(page, (s) => s.result !== null, 'the result window');
  // White is mated: between two players the window names the winner.
  assert.strictEqual(s.result, 'Black wins');
  assert.ok(await page.evaluate(() => window.chessTest.point('result:continue')), 'Continue can be tapped');
  // The back gesture leaves the game for the menu; there it does nothing.
  await page.goBack();
  await until(page, menu, 'the menu after going back');
  // Back on the menu does nothing: the menu goes on taking taps.
  await page.goBack();
  for (let i = 0; i < 20; ++i) await page.evaluate(() => new Promise(requestAnimationFrame));
  assert.strictEqual((await state(page)).scene, 'menu');
  await tap(page, 'menu:two');
  await until(page, (s) => s.scene === 'game' && s.mode === 'two', 'a game after back on the menu');
  await page.close();
});

test('the site installs and plays offline through the service worker', async (browser, log) => {
  const page = await openPage(browser, url, log);
  await until(page, menu, 'the menu');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.target().createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, [], 'installability: ' + JSON.stringify(installabilityErrors));
  // The worker controls a page only from its next load.
  await page.reload({ waitUntil: 'load' });
  await until(page, menu, 'the menu');
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await until(page, menu, 'the menu offline');
  await tap(page, 'menu:easy');
  const s = await until(page, (s) => s.scene === 'game' && s.moves.length >= 2, 'the saved level game offline');
  assert.strictEqual(s.mode, 'easy');
  await page.setOfflineMode(false);
  await page.close();
});

// Master searches in its worker: while it thinks the page goes on drawing and takes a touch.
test('Master thinks off the main thread: frames go on, a touch is taken', async (browser, log) => {
  const page = await openPage(browser, url, log);
  // At pixel ratio 1 a frame of software GL draws well within 50 ms: a long task is then the search's.
  await page.setViewport({ ...PHONE, deviceScaleFactor: 1 });
  await until(page, menu, 'the menu');
  await tap(page, 'menu:master');
  let s = await until(page, (s) => s.scene === 'game' && s.mode === 'master', 'the Master game');
  if (!s.playerIsWhite) s = await until(page, (s) => s.moves.length === 1 && !s.thinking, 'the opening move');
  // Each frame notes whether the computer thinks, every long task (over 50 ms) of the main thread is
  // noted, and a frame of a search notes whether the board has turned since the search began.
  await page.evaluate(() => {
    window.thinkingSpans = [];
    window.longTasks = [];
    window.turnedWhileThinking = 0;
    // How long a touch waited for the main thread, for touches made while the computer thinks.
    window.tapDelays = [];
    window.addEventListener('touchstart', (e) => {
      if (window.chessTest.state().thinking) window.tapDelays.push(performance.now() - e.timeStamp);
    }, true);
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push({ start: e.startTime, duration: e.duration });
    }).observe({ entryTypes: ['longtask'] });
    let since = null, e2 = null, frames = 0;
    const note = (now) => {
      const thinking = window.chessTest.state().thinking;
      if (thinking && since === null) {
        since = now;
        frames = 0;
        e2 = window.chessTest.point('square:e2');
      } else if (thinking) {
        ++frames;
        const p = e2 && window.chessTest.point('square:e2');
        if (p && Math.abs(p.y - e2.y) > 50) { window.turnedWhileThinking++; e2 = null; }
      }
      if (!thinking && since !== null) { window.thinkingSpans.push([since, now, frames]); since = null; }
      requestAnimationFrame(note);
    };
    requestAnimationFrame(note);
  });
  // Moves out of the book, so that the answers after the first (a random move) are searched.
  const mine = s.playerIsWhite ? [['a2', 'a3'], ['h2', 'h3'], ['b2', 'b3']] : [['a7', 'a6'], ['h7', 'h6'], ['b7', 'b6']];
  for (const [from, to] of mine) {
    const before = (await state(page)).moves.length;
    await play(page, from, to);
    // A tap on Flip while the computer thinks.
    const s = await until(page, (s) => s.thinking || s.moves.length === before + 2, 'the computer to think', 20000);
    if (s.thinking) await tap(page, 'game:flip');
    await until(page, (s) => s.moves.length === before + 2 && !s.thinking, "the computer's answer", 20000);
  }
  const { spans, tasks, turned, delays } = await page.evaluate(() => (
    { spans: window.thinkingSpans, tasks: window.longTasks, turned: window.turnedWhileThinking, delays: window.tapDelays }));
  const during = tasks.filter((t) => spans.some(([a, b]) => t.start < b && t.start + t.duration > a));
  // The times are reported, not asserted (they depend on the machine and its load):
  // what the test holds is that the page kept drawing frames and took a touch while the search ran, which
  // a search on the main thread, one long task, would not allow.
  console.log('thinking spans (ms, frames): ' + spans.map(([a, b, f]) => `${Math.round(b - a)} ${f}`).join(', ') +
              `; long tasks while thinking: ` + JSON.stringify(during));
  console.log('taps while thinking waited (ms): ' + delays.map(Math.round).join(' ') + `; the board turned while thinking ${turned}`);
  assert.ok(spans.length >= 1, 'the computer thought: ' + JSON.stringify(spans));
  assert.ok(spans.some(([, , f]) => f >= 3), 'frames were drawn while Master thought: ' + JSON.stringify(spans));
  assert.ok(delays.length >= 1, 'a touch made while Master thinks reaches the page while it still thinks');
  await page.setViewport(PHONE);
  await page.close();
});

test('a damaged saved game gives "Load Error", not a dead page', async (browser, log) => {
  const page = await openPage(browser, url, log);
  await until(page, menu, 'the menu');
  await page.evaluate(() => window.chessTest.putFile('snapshot1.dat', [0, 1, 0, 0, 0, 255, 255, 255, 255, 7]));
  await until(page, (s) => s.saved, 'the damaged file to reach storage');
  await page.reload({ waitUntil: 'load' });
  await until(page, menu, 'the menu');
  const from = log.length;
  await tap(page, 'menu:medium');
  await until(page, (s) => s.scene === 'game', 'a game despite the damaged file');
  assert.ok(log.slice(from).some((l) => l.includes('Load Error')), 'Load Error in the console');
  await page.close();
});

test("the canvas takes the page's shape in both orientations; an idle menu draws nothing", async (browser, log) => {
  const page = await openPage(browser, url, log);
  await until(page, menu, 'the menu');
  const frames = (n) => page.evaluate((k) => new Promise((done) => {
    const next = () => (--k <= 0 ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), n);
  for (const [width, height] of [[390, 844], [844, 390], [768, 1024]]) {
    await page.setViewport({ ...PHONE, width, height, isLandscape: width > height });
    // The resize reaches the game with the next frame.
    await frames(3);
    const shown = await page.evaluate(() => ({
      canvas: window.chessTest.canvas(), pixels: [Module.canvas.width, Module.canvas.height],
      page: [innerWidth * devicePixelRatio, innerHeight * devicePixelRatio]
    }));
    const where = `${width}x${height}: ${JSON.stringify(shown)}`;
    assert.deepStrictEqual(shown.pixels, shown.page, 'device pixels ' + where);
    const { canvas } = shown;
    assert.strictEqual(Math.min(canvas.width, canvas.height), 1080, 'short side ' + where);
    assert.ok(Math.abs(canvas.width / canvas.height - width / height) < 0.01, 'shape ' + where);
    for (const [edge, at] of [['left', 0], ['top', 0], ['right', 1], ['bottom', 1]])
      assert.ok(Math.abs(canvas[edge] - at) < 0.002, `no bar at the ${edge}, ${where}`);
    assert.ok(await page.evaluate(() => window.chessTest.point('menu:easy')), 'the menu takes taps ' + where);
  }
  // Once the menu has settled, refreshes go by with no frame drawn.
  let drawn = -1;
  for (let i = 0; i < 100; ++i) {
    const now = (await page.evaluate(() => window.chessTest.stats())).frames;
    if (now === drawn) break;
    drawn = now;
    await frames(10);
  }
  await frames(60);
  assert.strictEqual((await page.evaluate(() => window.chessTest.stats())).frames, drawn, 'frames drawn while idle');
  await page.setViewport(PHONE);
  await page.close();
});

test('the newer controls by touch: flip, move list, review, Copy PGN, resign, put aside, records',
  async (browser, log) => {
  const origin = new URL(url).origin;
  await browser.defaultBrowserContext().overridePermissions(origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await openPage(browser, url, log);
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await until(page, menu, 'the menu');
  await tap(page, 'menu:two');
  await until(page, (s) => s.scene === 'game' && s.mode === 'two' && s.moves.length === 0, 'a new two-player game');
  await play(page, 'e2', 'e4');
  await play(page, 'e7', 'e5');

  const e2 = await pointOf(page, 'square:e2');
  await tap(page, 'game:flip');
  await page.waitForFunction((before) => {
    const p = window.chessTest.point('square:e2');
    return p && Math.abs(p.y - before.y) > 50;
  }, { timeout: 10000 }, e2).catch((e) => { throw new Error('the board to turn: ' + e.message); });
  await tap(page, 'game:flip');

  // The move list and the arrows reach their controls; coming forward again gives the turn back.
  await tap(page, 'movelist:1');
  await tap(page, 'game:reviewback');
  await tap(page, 'game:reviewforward');
  await tap(page, 'movelist:2');
  await play(page, 'g1', 'f3');

  // As WebKit does, the clipboard takes a write only inside the event of the player's tap.
  await page.evaluate(() => {
    const write = navigator.clipboard.writeText.bind(navigator.clipboard);
    navigator.clipboard.writeText = (t) => (window.event && window.event.isTrusted ? write(t)
      : Promise.reject(new DOMException('Not inside a gesture.', 'NotAllowedError')));
  });
  await tap(page, 'game:copypgn');
  await until(page, (s) => s.toast === 'PGN copied', 'the Copy PGN toast');
  const text = await clipboard();
  assert.match(text, /1\. e4 e5 2\. Nf3/, 'the PGN on the clipboard: ' + text);
  // A clipboard that says no is told as such, and "PGN copied" is not shown first.
  await until(page, (s) => s.toast === null, '"PGN copied" to go', 15000);
  await page.evaluate(noteToasts);
  await page.evaluate(() => {
    window.realWrite = navigator.clipboard.writeText;
    navigator.clipboard.writeText = () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
  });
  await tap(page, 'game:copypgn');
  await until(page, (s) => s.toast && s.toast.startsWith('The clipboard refused'), 'the refusal toast');
  assert.deepStrictEqual(await page.evaluate(() => window.toasts),
    ['The clipboard refused the game: Write permission denied.']);
  await page.evaluate(() => { navigator.clipboard.writeText = window.realWrite; });

  // Black, to move, gives up.
  await tap(page, 'game:resign');
  await tapUntil(page, 'dialog:yes', (s) => s.result !== null, 'the result window after resigning');
  await tap(page, 'result:copypgn');
  await page.waitForFunction(() => navigator.clipboard.readText().then((t) => /\b1-0\s*$/.test(t)),
    { timeout: 10000 }).catch((e) => { throw new Error('the result on the clipboard: ' + e.message); });
  await tapUntil(page, 'result:putaside', (s) => s.result === null, 'the result window put aside');
  await tapUntil(page, 'game:showresult', (s) => s.result !== null, 'the result window again');

  await page.goBack();
  await until(page, menu, 'the menu');
  await tap(page, 'menu:records');
  await page.waitForFunction(() => window.chessTest.point('records:reset'), { timeout: 10000 })
    .catch((e) => { throw new Error('the records page: ' + e.message); });
  // A tap while the page still grows in can miss (the button moves under the finger): tap again.
  for (let attempt = 0; ; ++attempt) {
    await tap(page, 'records:close');
    try {
      await page.waitForFunction(() => !window.chessTest.point('records:close'), { timeout: 3000 });
      break;
    } catch (e) {
      if (attempt === 4) throw new Error('the records page to close: ' + e.message);
    }
  }
  await page.close();
});

test('a write the browser refuses is told by a toast', async (browser, log) => {
  const page = await openPage(browser, url, log);
  await until(page, menu, 'the menu');
  await tap(page, 'menu:two');
  await until(page, (s) => s.scene === 'game' && s.mode === 'two', 'the two-player game');
  // Every toast shown from now on, noted at each refresh.
  await page.evaluate(noteToasts);
  await page.evaluate(() => {
    const syncfs = FS.syncfs;
    FS.syncfs = (populate, done) => (populate ? syncfs(populate, done)
      : done(new DOMException('The quota has been exceeded.', 'QuotaExceededError')));
  });
  const before = (await state(page)).moves.length;
  await play(page, ...(before % 2 ? ['e7', 'e6'] : ['d2', 'd3']));
  await page.waitForFunction(() => window.toasts.some((t) => t.startsWith('Your game cannot be saved')),
    { timeout: 20000 });
  const toasts = await page.evaluate(() => window.toasts);
  assert.deepStrictEqual(toasts, ['Your game cannot be saved: The quota has been exceeded.'], 'told once');
  await page.close();
});

test('with ?stats leaving the page prints the frames drawn', async (browser, log) => {
  const page = await openPage(browser, url + '?stats', log);
  await until(page, menu, 'the menu');
  const { frames, seconds } = await page.evaluate(() => window.chessTest.stats());
  assert.ok(frames > 0 && seconds > 0, `stats ${frames} ${seconds}`);
  // Closing the tab is leaving the page.
  await page.close();
  const line = log.find((l) => /^frames \d+ drawn in \d+\.\d s$/.test(l));
  assert.ok(line, 'the stats line in the console');
  assert.ok(+line.split(' ')[1] >= frames, line);
});

// The pixel the page shows at a page point, read back from the 2D canvas of the software fallback.
function fallbackPixel(page, p) {
  return page.evaluate(({ x, y }) => {
    const c = Module.canvas, r = c.getBoundingClientRect();
    const d = c.getContext('2d').getImageData(Math.floor((x - r.left) * c.width / r.width),
      Math.floor((y - r.top) * c.height / r.height), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, p);
}

test('without WebGL the software fallback fills the page at pixel ratio 3 and plays', async () => {
  const browser = await launch(['--disable-3d-apis']);
  const log = [];
  try {
    const page = await openPage(browser, url, log);
    assert.strictEqual(await page.evaluate(() => !!document.createElement('canvas').getContext('webgl')), false);
    await until(page, menu, 'the menu');
    await tap(page, 'menu:two');
    await until(page, (s) => s.scene === 'game' && s.mode === 'two', 'the two-player game');
    // The board is drawn where the taps land: a light and a dark square side by side differ, at the
    // page's bottom right as well as its top left (the fault drew a third of the page at this ratio).
    const squares = await Promise.all(['e4', 'd4', 'a3', 'h6'].map((q) => pointOf(page, 'square:' + q)));
    const pixels = await Promise.all(squares.map((p) => fallbackPixel(page, p)));
    assert.notDeepStrictEqual(pixels[0], pixels[1], 'e4 and d4 look alike: ' + JSON.stringify(pixels));
    assert.deepStrictEqual(pixels[2], pixels[3], 'a3 and h6 (both dark, empty) differ: ' + JSON.stringify(pixels));
    assert.ok(Math.max(...pixels[0]) > 40, 'e4 is drawn: ' + JSON.stringify(pixels));
    for (const [from, to] of [['f2', 'f3'], ['e7', 'e5'], ['g2', 'g4'], ['d8', 'h4']]) await play(page, from, to);
    const s = await until(page, (s) => s.result !== null, 'the result window');
    assert.strictEqual(s.result, 'Black wins');
  } finally {
    await browser.close();
    browser.cleanup();
  }
});

test('a damaged settings file is set aside with a toast', async (browser, log) => {
  const page = await openPage(browser, url, log);
  await until(page, menu, 'the menu');
  await page.evaluate(() => window.chessTest.putFile('prefs.json', new TextEncoder().encode('{"entries": ')));
  await until(page, (s) => s.saved, 'the damaged file to reach storage');
  // Every toast of the next load, noted at each refresh: this one comes as the loading phase ends.
  await page.evaluateOnNewDocument(noteToasts);
  await page.reload({ waitUntil: 'load' });
  await until(page, menu, 'the menu');
  await page.waitForFunction(() => window.toasts.includes(
    'Your settings could not be read: the damaged file was kept aside'), { timeout: 10000 })
    .catch(async (e) => { throw new Error('the toast: ' + JSON.stringify(await page.evaluate(() => window.toasts))); });
  await page.close();
});

test('without WebAssembly the page says so', async (browser, log) => {
  const page = await openPage(browser, url, log, { beforeLoad: () => { delete window.WebAssembly; } });
  await page.waitForFunction(() => document.getElementById('message').className === 'shown', { timeout: 10000 });
  assert.strictEqual(await page.evaluate(() => document.getElementById('message-text').textContent),
    'This browser does not run WebAssembly, which the game needs.');
  await page.close();
});

// The game starts without saving and says so, for a browser with no storage and one whose storage fails.
for (const [what, beforeLoad, toast] of [
  ['no indexedDB', () => { Object.defineProperty(window, 'indexedDB', { get: () => undefined }); },
    'Your games will not be saved: this browser gives the page no storage.'],
  ['an indexedDB that fails to open', () => {
    IDBFactory.prototype.open = function () { throw new DOMException('The operation failed.', 'UnknownError'); };
  }, "Your games will not be saved: this browser's storage did not open."],
]) {
  test(`with ${what} the game plays without saving and says so`, async (browser, log) => {
    const page = await openPage(browser, url, log, { beforeLoad });
    await until(page, menu, 'the menu');
    await until(page, (s) => s.toast === toast, 'the toast');
    assert.strictEqual((await state(page)).storage, 'none');
    await tap(page, 'menu:two');
    await until(page, (s) => s.scene === 'game' && s.mode === 'two', 'the two-player game');
    await play(page, 'e2', 'e4');
    assert.strictEqual((await state(page)).saved, false);
    await page.close();
  });
}

test('two tabs: the second says the game is open elsewhere, and takes it over on request', async (browser, log) => {
  const a = await openPage(browser, url, log);
  await until(a, menu, 'the menu in the first tab');
  await tap(a, 'menu:two');
  let s = await until(a, (s) => s.scene === 'game' && s.mode === 'two', 'the two-player game in the first tab');
  // Whatever game the mode kept: one move more of the side to move.
  const before = s.moves.length;
  const white = s.fen.split(' ')[1] === 'w';
  const tries = white ? [['a2', 'a3'], ['h2', 'h3'], ['b2', 'b3'], ['g2', 'g3']]
    : [['a7', 'a6'], ['h7', 'h6'], ['b7', 'b6'], ['g7', 'g6']];
  for (const [from, to] of tries) {
    await tap(a, 'square:' + from);
    await tap(a, 'square:' + to);
    s = await until(a, (s) => s.moves.length > before, 'a move', 2000).catch(() => s);
    if (s.moves.length > before) break;
  }
  s = await until(a, (s) => s.moves.length === before + 1 && s.saved, "the first tab's game stored");
  const moves = s.moves;

  const b = await openPage(browser, url, log);
  await b.waitForFunction(() => window.chessTest.state().elsewhere, { timeout: 20000 });
  assert.strictEqual(await b.evaluate(() => document.getElementById('message-text').textContent),
    'The game is open in another tab.');
  assert.strictEqual(await b.evaluate(() => window.chessTest.point('menu:easy')), null);
  // Play here: the first tab stores its game and steps aside; the second starts with that game.
  await b.click('#message-button');
  await a.waitForFunction(() => window.chessTest.state().elsewhere, { timeout: 20000 });
  await until(b, menu, 'the menu in the second tab');
  await tap(b, 'menu:two');
  s = await until(b, (s) => s.scene === 'game' && s.moves.length === moves.length, "the first tab's game");
  assert.deepStrictEqual(s.moves, moves);
  await a.close();
  await b.close();
});

test('sound resumes on a tap whenever the browser has stopped it', async (browser, log) => {
  const page = await openPage(browser, url, log);
  await until(page, menu, 'the menu');
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext, { timeout: 10000 });
  for (let round = 0; round < 2; ++round) {
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', { timeout: 5000 });
    await page.touchscreen.tap(5, 5);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
      .catch(() => { throw new Error('the sound to run again after tap ' + (round + 1)); });
  }
  await page.close();
});

test("the safe area's insets reach the game", async (browser, log) => {
  const page = await openPage(browser, url + '?insets=44,0,34,0', log);
  await until(page, menu, 'the menu');
  const a = await page.evaluate(() => window.chessTest.safeArea());
  assert.ok(Math.abs(a.top - 44 / 844) < 1e-3 && Math.abs(a.bottom - 34 / 844) < 1e-3 && a.left === 0 && a.right === 0,
    JSON.stringify(a));
  await page.close();
});

(async () => {
  const chosen = tests.filter((t) => !only || t.name.includes(only));
  const browser = await launch();
  let failed = 0;
  try {
    for (const t of chosen) {
      const log = [];
      const started = Date.now();
      try {
        await t.fn(browser, log);
        console.log(`ok   ${t.name} (${Date.now() - started} ms)`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${t.name}: ${e.message}`);
        console.log('  console: ' + log.slice(-20).join('\n  console: '));
      }
      // A tab a failed test left open would hold the game's data from the next test's tab.
      await closeTabs(browser);
    }
  } finally {
    await browser.close();
    browser.cleanup();
  }
  const n = chosen.length;
  console.log(failed ? `${failed} of ${n} browser tests failed` : `all ${n} browser tests passed`);
  process.exit(failed ? 1 : 0);
})();
