// Measurements of the web build in headless Chromium (not a test: it prints numbers). Usage:
//   node tests/web/measure.js SITE_URL SITE_DIR POSITIONS.fen [REPEATS]   (scripts/web-measure runs it)
// Prints the site's size gzipped, the time from navigation to the menu, the frame rate while a move
// slides, and the computer's search time per level on the positions (book off; the median of REPEATS
// runs per position, then the median over the positions, as agent_bench --summary counts it).
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, openPage, state, until, tap } = require('./browser');

const [url, siteDir, suite, repeatsText] = process.argv.slice(2);
if (!url || !siteDir || !suite) {
  console.error('usage: measure.js SITE_URL SITE_DIR POSITIONS.fen [REPEATS]');
  process.exit(2);
}
const repeats = Math.max(1, +(repeatsText || 3));
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};

(async () => {
  let total = 0;
  for (const f of fs.readdirSync(siteDir)) {
    const bytes = fs.readFileSync(path.join(siteDir, f));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    total += gz;
    console.log(`  ${f}: ${bytes.length} bytes, ${gz} gzip`);
  }
  console.log(`site: ${(total / 1e6).toFixed(2)} MB gzip`);

  const browser = await launch();
  const log = [];
  try {
    const page = await openPage(browser, 'about:blank', log);
    for (const visit of ['first visit', 'next visit (service worker)', 'next visit (service worker)']) {
      const start = Date.now();
      await page.goto(url, { waitUntil: 'load' });
      await until(page, (s) => s.scene === 'menu', 'the menu', 60000);
      console.log(`navigation to the menu, ${visit}: ${Date.now() - start} ms`);
    }

    // The frame rate while a move slides: refreshes with a frame drawn, over the span of the slide.
    await tap(page, 'menu:two');
    await until(page, (s) => s.scene === 'game' && s.mode === 'two', 'the game');
    const rates = [];
    for (const [from, to] of [['e2', 'e4'], ['e7', 'e5'], ['g1', 'f3'], ['b8', 'c6']]) {
      await page.evaluate(() => {
        window.samples = [];
        const sample = (t) => {
          window.samples.push([t, window.chessTest.stats().frames]);
          if (window.samples.length < 120) requestAnimationFrame(sample);
        };
        requestAnimationFrame(sample);
      });
      await tap(page, 'square:' + from);
      await tap(page, 'square:' + to);
      await page.waitForFunction(() => window.samples.length >= 120, { timeout: 30000 });
      const samples = await page.evaluate(() => window.samples);
      // The longest run of refreshes that each drew a frame is the slide.
      let best = null;
      for (let i = 1, runStart = 0; i < samples.length; ++i) {
        if (samples[i][1] === samples[i - 1][1]) runStart = i;
        else if (!best || i - runStart > best[1] - best[0]) best = [runStart, i];
      }
      if (best && best[1] - best[0] >= 5) {
        const [a, b] = [samples[best[0]], samples[best[1]]];
        rates.push(((b[1] - a[1]) * 1000) / (b[0] - a[0]));
      }
    }
    console.log(`frame rate while a move slides: ${rates.map((r) => r.toFixed(0)).join(', ')} fps`);

    // The search itself, inside the page.
    const fens = fs.readFileSync(suite, 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
    await page.goto(url, { waitUntil: 'load' });
    await until(page, (s) => s.scene === 'menu', 'the menu', 60000);
    console.log(`${fens.length} positions, book off, ${repeats} runs each (the median run counts)`);
    for (let level = 0; level <= 3; ++level) {
      const perPosition = [];
      for (const fen of fens) {
        const runs = [];
        for (let r = 0; r < repeats; ++r)
          runs.push(await page.evaluate((f, l) => window.chessTest.searchMs(f, l), fen, level));
        perPosition.push(median(runs));
      }
      const worst = Math.max(...perPosition);
      console.log(`level ${level}: median ${median(perPosition).toFixed(2)} ms, worst ${worst.toFixed(2)} ms ` +
        `(position ${perPosition.indexOf(worst) + 1})`);
    }
    await page.close();
  } finally {
    await browser.close();
    browser.cleanup();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
