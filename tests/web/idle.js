// What an idle page costs (a benchmark, not a test): headless Chromium opens the site, waits until the
// menu has settled, then reads the CPU time of Chromium's processes from /proc over SECONDS. Prints the
// share of one core per kind of process (renderer, gpu, audio, browser) and the frames the game drew.
//   node tests/web/idle.js SITE_URL [SECONDS] [quiet|blank]   (scripts/web-measure-idle runs it; "quiet"
//   turns the menu's music off first, "blank" measures an empty page with a bare animation-frame loop
//   instead, for comparison)
const fs = require('fs');
const { launch } = require('./browser');

const [url, secondsText, what] = process.argv.slice(2);
const seconds = +(secondsText || 10);
const tick = 100;  // USER_HZ on Linux

function processes(root) {
  const kids = {};
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      (kids[fields[1]] = kids[fields[1]] || []).push(+d);
    } catch (e) { /* gone */ }
  }
  const all = [];
  const walk = (pid) => { all.push(pid); for (const k of kids[pid] || []) walk(k); };
  walk(root);
  return all;
}

function kind(pid) {
  try {
    const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    const m = /--type=([a-z-]+)/.exec(cmd);
    if (!m) return 'browser';
    if (m[1] === 'utility') return /audio/i.test(cmd) ? 'audio' : 'utility';
    return m[1] === 'gpu-process' ? 'gpu' : m[1];
  } catch (e) {
    return null;
  }
}

function cpu(pids) {
  const byKind = {};
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const k = kind(pid);
      if (k) byKind[k] = (byKind[k] || 0) + (+f[11]) + (+f[12]);
    } catch (e) { /* gone */ }
  }
  return byKind;
}

(async () => {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    if (what === 'blank') {
      await page.setContent('<canvas></canvas><script>(function f() { requestAnimationFrame(f); })();</script>');
    } else {
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => window.chessTest && window.chessTest.point('menu:easy'), { timeout: 60000 });
      if (what === 'quiet') {
        // The music off, as a player may set it: nothing sounds on the menu then.
        await page.evaluate(() => window.chessTest.putFile('prefs.json',
          new TextEncoder().encode(JSON.stringify({ entries: { MuteMusic: { int: 1 } } }))));
        await page.waitForFunction(() => window.chessTest.state().saved, { timeout: 10000 });
        await page.reload({ waitUntil: 'load' });
        await page.waitForFunction(() => window.chessTest && window.chessTest.point('menu:easy'), { timeout: 60000 });
      }
    }
    await new Promise((r) => setTimeout(r, 3000));  // the menu's last fade and the first sounds
    const pids = processes(browser.process().pid);
    const frames0 = what === 'blank' ? 0 : (await page.evaluate(() => window.chessTest.stats())).frames;
    const a = cpu(pids);
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const b = cpu(pids);
    const frames1 = what === 'blank' ? 0 : (await page.evaluate(() => window.chessTest.stats())).frames;
    const parts = Object.keys(b).sort().map((k) => `${k} ${(100 * (b[k] - (a[k] || 0)) / tick / seconds).toFixed(1)}%`);
    const name = { blank: 'blank page with a frame loop', quiet: 'idle menu, music off' }[what] || 'idle menu, music on';
    console.log(`${name} over ${seconds} s: ` +
      `${parts.join(', ')} of a core` + (what === 'blank' ? '' : `; ${frames1 - frames0} frames drawn`));
  } finally {
    await browser.close();
    browser.cleanup();
  }
})();
