// The web build's browser tests: headless Chromium at a phone's viewport playing the served site through
// real touches. Usage: node tests/web/run.js http://127.0.0.1:PORT/   (scripts/web-test serves the site)
const assert = require('assert');
const { launch, openPage, state, until, tap } = require('./browser');

const url = process.argv[2];
if (!url) {
  console.error('usage: run.js SITE_URL');
  process.exit(2);
}

const menu = (s) => s.scene === 'menu';

// Two taps; taps that come while the board still animates the last move are not taken, so they are
// tried again until the move is on the board.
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
  // Notes how many moves the game held at each write to the data folder: the game is saved when the turn
  // comes back to the player, after the computer's answer has slid into place.
  await page.evaluate(() => {
    const persist = Module.chessPersist;
    window.writtenAt = [];
    Module.chessPersist = () => {
      window.writtenAt.push(window.chessTest.state().moves.length);
      persist();
    };
  });
  await play(page, from, to);
  s = await until(page, (s) => s.moves.length === mine + 2 && !s.thinking, "the computer's answer");
  assert.strictEqual(s.moves[mine], from + to);
  await page.waitForFunction((n) => window.writtenAt.includes(n), { timeout: 30000 }, mine + 2);
  await until(page, (s) => s.saved, 'the game to reach storage');
  const moves = s.moves, fen = s.fen;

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
  for (const [from, to] of [['f2', 'f3'], ['e7', 'e5'], ['g2', 'g4'], ['d8', 'h4']]) await play(page, from, to);
  const s = await until(page, (s) => s.result !== null, 'the result window');
  // White is mated: between two players the window names the winner.
  assert.strictEqual(s.result, 'Black wins');
  assert.ok(await page.evaluate(() => window.chessTest.point('result:continue')), 'Continue can be tapped');
  // The back gesture leaves the game for the menu; there it does nothing.
  await page.goBack();
  await until(page, menu, 'the menu after going back');
  await page.goBack();
  for (let i = 0; i < 20; ++i) await page.evaluate(() => new Promise(requestAnimationFrame));
  assert.strictEqual((await state(page)).scene, 'menu');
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

(async () => {
  const browser = await launch();
  let failed = 0;
  try {
    for (const t of tests) {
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
    }
  } finally {
    await browser.close();
    browser.cleanup();
  }
  console.log(failed ? `${failed} of ${tests.length} browser tests failed` : `all ${tests.length} browser tests passed`);
  process.exit(failed ? 1 : 0);
})();
