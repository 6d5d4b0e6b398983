// The walk every browser engine runs, in one browser session (plus one without WebGL): a two-player mate
// by taps with Copy PGN read back, back on the menu, a level game with the computer's answer, a reload
// and an offline reload that resume it. It serves the site itself, so that "offline" is the server gone.
//   node tests/web/walk.js SITE_DIR ENGINE [NAME_PART]     ENGINE: chromium, firefox or webkit
//   node tests/web/walk.js SITE_DIR ENGINE --time-to-menu N   (prints the time from navigation to a menu
//                                                             that takes taps, over N fresh sessions)
// Firefox and WebKit draw on the X display in DISPLAY (scripts/web-test starts one).
const assert = require('assert');
const { spawn } = require('child_process');
const net = require('net');
const path = require('path');
const { open } = require('./engines');

const [siteDir, engine, ...rest] = process.argv.slice(2);
if (!siteDir || !engine) {
  console.error('usage: walk.js SITE_DIR chromium|firefox|webkit [NAME_PART | --time-to-menu N]');
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The site's server, which the offline step stops and starts again on the same port.
class Server {
  constructor(port) { this.port = port; this.url = `http://127.0.0.1:${port}/`; }
  async start() {
    this.process = spawn('python3', [path.join(__dirname, '../../scripts/web-serve.py'), '--port', String(this.port),
      siteDir], { stdio: 'ignore' });
    for (let i = 0; i < 100; ++i) {
      const up = await new Promise((r) => {
        const c = net.connect(this.port, '127.0.0.1', () => { c.end(); r(true); });
        c.on('error', () => r(false));
      });
      if (up) return;
      await sleep(100);
    }
    throw new Error('the site server did not start');
  }
  async stop() {
    if (!this.process) return;
    const gone = new Promise((r) => this.process.once('exit', r));
    this.process.kill();
    await gone;
    this.process = null;
  }
}

async function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

const state = (tab) => tab.evaluate(() => window.chessTest.state());

async function until(tab, pred, what, timeoutMs = 60000) {
  const start = Date.now();
  let s;
  for (;;) {
    try {
      s = await state(tab);
    } catch (e) {
      s = null;  // the page is between two documents
    }
    if (s && pred(s)) return s;
    if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify(s));
    await sleep(50);
  }
}

async function pointOf(tab, name, timeoutMs = 10000) {
  const start = Date.now();
  for (;;) {
    const p = await tab.evaluate((n) => window.chessTest.point(n), name);
    if (p) return p;
    if (Date.now() - start > timeoutMs) throw new Error('control ' + name + ' cannot be tapped');
    await sleep(50);
  }
}

async function tap(tab, name) {
  const p = await pointOf(tab, name);
  await tab.tap(p.x, p.y);
}

async function tapUntil(tab, name, pred, what) {
  for (let attempt = 0; ; ++attempt) {
    await tap(tab, name);
    try {
      return await until(tab, pred, what, 3000);
    } catch (e) {
      if (attempt === 4) throw e;
    }
  }
}

async function play(tab, from, to) {
  const before = (await state(tab)).moves.length;
  for (let attempt = 0; ; ++attempt) {
    await tap(tab, 'square:' + from);
    await tap(tab, 'square:' + to);
    try {
      return await until(tab, (s) => s.moves.length > before, `${from}${to} to be played`, 3000);
    } catch (e) {
      if (attempt === 4) throw e;
    }
  }
}

const menu = (s) => s.scene === 'menu';

// Seconds from navigation until the menu takes a tap, as the page's own clock counts them.
async function timeToMenu(tab) {
  for (;;) {
    const t = await tab.evaluate(() => (window.chessTest && window.chessTest.point('menu:easy') ? performance.now() : 0));
    if (t) return t / 1000;
    await sleep(20);
  }
}

// The pixel shown at a page point, from the 2D canvas of SDL's software fallback.
function fallbackPixel(tab, p) {
  return tab.evaluate(({ x, y }) => {
    const c = Module.canvas, r = c.getBoundingClientRect();
    const d = c.getContext('2d').getImageData(Math.floor((x - r.left) * c.width / r.width),
      Math.floor((y - r.top) * c.height / r.height), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, p);
}

const steps = [];
const step = (name, fn) => steps.push({ name, fn });

step('a two-player mate by taps, Copy PGN read back, back on the menu', async (tab, ctx) => {
  ctx.menuSeconds = await timeToMenu(tab);
  await tap(tab, 'menu:two');
  await until(tab, (s) => s.scene === 'game' && s.mode === 'two' && s.moves.length === 0, 'a new two-player game');
  for (const [from, to] of [['f2', 'f3'], ['e7', 'e5'], ['g2', 'g4'], ['d8', 'h4']]) await play(tab, from, to);
  const s = await until(tab, (s) => s.result !== null, 'the result window');
  assert.strictEqual(s.result, 'Black wins');
  // The result window grows in: a tap while it still moves may miss the button.
  await tapUntil(tab, 'result:copypgn', (s) => s.toast === 'PGN copied', 'the "PGN copied" toast');
  const text = await tab.clipboard();
  assert.match(text, /1\. f3 e5 2\. g4 Qh4#[^\n]*0-1\s*$/, 'the PGN on the clipboard: ' + JSON.stringify(text));
  // Back leaves the game; back on the menu does nothing, and the menu still takes taps.
  await tab.back();
  await until(tab, menu, 'the menu after going back');
  await tab.back();
  await sleep(500);
  await tap(tab, 'menu:easy');
  await until(tab, (s) => s.scene === 'game' && s.mode === 'easy', 'a level game after back on the menu');
});

step("a level game: the computer's answer, a reload resumes it", async (tab, ctx) => {
  const myTurn = (s) => s.scene === 'game' && !s.thinking && s.result === null &&
    s.fen.split(' ')[1] === (s.playerIsWhite ? 'w' : 'b') && (s.playerIsWhite || s.moves.length > 0);
  let s = await until(tab, myTurn, "the player's turn in the level game");
  const white = s.fen.split(' ')[1] === 'w';
  const tries = white ? [['a2', 'a3'], ['h2', 'h3'], ['b2', 'b3'], ['g2', 'g3']]
    : [['a7', 'a6'], ['h7', 'h6'], ['b7', 'b6'], ['g7', 'g6']];
  const before = s.moves.length;
  for (const [from, to] of tries) {
    s = await play(tab, from, to).catch(() => s);
    if (s.moves.length > before) break;
  }
  s = await until(tab, (s) => s.moves.length === before + 2 && !s.thinking && s.saved, "the computer's answer, stored");
  ctx.moves = s.moves;
  await tab.reload();
  await until(tab, menu, 'the menu after the reload');
  await tap(tab, 'menu:easy');
  s = await until(tab, (s) => s.scene === 'game' && s.moves.length === ctx.moves.length, 'the resumed game');
  assert.deepStrictEqual(s.moves, ctx.moves);
});

step('offline: the service worker serves the site and the game resumes', async (tab, ctx) => {
  await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await until(tab, () => true, 'the page');
  await ctx.server.stop();
  try {
    await tab.reload();
    await until(tab, menu, 'the menu offline');
    await tap(tab, 'menu:easy');
    const s = await until(tab, (s) => s.scene === 'game' && s.moves.length === ctx.moves.length, 'the saved game offline');
    assert.deepStrictEqual(s.moves, ctx.moves);
  } finally {
    await ctx.server.start();
  }
});

async function fallback(url) {
  const session = await open(engine, { ratio: 2, webgl: false });
  try {
    const tab = await session.page(url);
    assert.strictEqual(await tab.evaluate(() => !!document.createElement('canvas').getContext('webgl')), false,
      'WebGL is off');
    await until(tab, menu, 'the menu');
    await tap(tab, 'menu:two');
    await until(tab, (s) => s.scene === 'game' && s.mode === 'two', 'the two-player game');
    const squares = [];
    for (const q of ['e4', 'd4', 'a3', 'h6']) squares.push(await pointOf(tab, 'square:' + q));
    const pixels = [];
    for (const p of squares) pixels.push(await fallbackPixel(tab, p));
    assert.notDeepStrictEqual(pixels[0], pixels[1], 'e4 and d4 look alike: ' + JSON.stringify(pixels));
    assert.deepStrictEqual(pixels[2], pixels[3], 'a3 and h6 differ: ' + JSON.stringify(pixels));
    const before = (await state(tab)).moves.length;
    const white = (await state(tab)).fen.split(' ')[1] === 'w';
    await play(tab, ...(white ? ['a2', 'a4'] : ['a7', 'a5']));
    assert.strictEqual((await state(tab)).moves.length, before + 1);
  } finally {
    await session.close();
  }
}

(async () => {
  const server = new Server(await freePort());
  await server.start();
  try {
    if (rest[0] === '--time-to-menu') {
      const times = [];
      for (let i = 0; i < +(rest[1] || 3); ++i) {
        const session = await open(engine, { ratio: 2 });
        try {
          const tab = await session.page(server.url);
          times.push(await timeToMenu(tab));
        } finally {
          await session.close();
        }
      }
      console.log(`${engine}: menu takes taps ${times.map((t) => t.toFixed(2)).join(', ')} s after navigation`);
      return;
    }
    const only = rest[0];
    let failed = 0;
    const started = Date.now();
    const session = await open(engine, { ratio: 2 });
    const ctx = { server };
    try {
      const tab = await session.page(server.url);
      for (const s of steps.filter((s) => !only || s.name.includes(only))) {
        const t0 = Date.now();
        try {
          await s.fn(tab, ctx);
          console.log(`ok   ${engine}: ${s.name} (${Date.now() - t0} ms)`);
        } catch (e) {
          failed++;
          console.log(`FAIL ${engine}: ${s.name}: ${e.message}`);
          break;  // the steps build on each other
        }
      }
    } finally {
      await session.close();
    }
    if (!only || 'without WebGL'.includes(only) || only.includes('WebGL')) {
      const t0 = Date.now();
      try {
        await fallback(server.url);
        console.log(`ok   ${engine}: without WebGL the software fallback fills the page and plays (${Date.now() - t0} ms)`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${engine}: without WebGL: ${e.message}`);
      }
    }
    // MiniBrowser runs without WebAssembly when told so (some locked-down phone modes remove it).
    if (engine === 'webkit' && (!only || only.includes('WebAssembly'))) {
      const t0 = Date.now();
      const bare = await open(engine, { ratio: 2, env: { JSC_useWasm: '0' } });
      try {
        const tab = await bare.page(server.url);
        let text = '';
        for (let i = 0; i < 100 && !text; ++i) {
          text = await tab.evaluate(() => (document.getElementById('message').className === 'shown'
            ? document.getElementById('message-text').textContent : ''));
          if (!text) await sleep(100);
        }
        assert.strictEqual(text, 'This browser does not run WebAssembly, which the game needs.');
        console.log(`ok   ${engine}: without WebAssembly the page says so (${Date.now() - t0} ms)`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${engine}: without WebAssembly: ${e.message}`);
      } finally {
        await bare.close();
      }
    }
    if (ctx.menuSeconds) console.log(`${engine}: the menu took taps ${ctx.menuSeconds.toFixed(2)} s after navigation`);
    console.log(failed ? `${engine}: ${failed} failed` : `${engine}: the walk passed in ${((Date.now() - started) / 1000).toFixed(0)} s`);
    process.exitCode = failed ? 1 : 0;
  } finally {
    await server.stop();
  }
})().catch((e) => {
  console.log('FAIL ' + engine + ': ' + (e && e.stack || e));
  process.exit(1);
});
