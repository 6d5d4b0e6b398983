// Shared set-up of the browser tests: Debian's chromium driven by puppeteer-core, at a phone's viewport
// (touch, pixel ratio 3), and helpers that wait on the page's test interface and tap real touches.
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const os = require('os');
const path = require('path');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('chromium not found on PATH (set CHROMIUM)');
}

// extraArgs: more of Chromium's switches (--disable-3d-apis: no WebGL).
async function launch(extraArgs = []) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'chess-web-test-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
    ...extraArgs];
  // Chromium refuses to start as root with its sandbox on; users' runs keep it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir,
    protocolTimeout: 120000 });
  browser.cleanup = () => fs.rmSync(userDataDir, { recursive: true, force: true });
  return browser;
}

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A new tab at the phone's viewport; log collects its console's lines, log.errors the error lines among
// them (and uncaught exceptions). Tabs a test leaves open are closed after it (closeTabs).
async function openPage(browser, url, log, { viewport = PHONE, beforeLoad } = {}) {
  const page = await browser.newPage();
  (browser.tabs = browser.tabs || []).push(page);
  await page.setViewport(viewport);
  log.errors = log.errors || [];
  page.on('console', (m) => {
    log.push(m.text());
    if (m.type() === 'error') log.errors.push(m.text());
  });
  page.on('pageerror', (e) => {
    log.push('pageerror: ' + e.message);
    log.errors.push('pageerror: ' + e.message);
  });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

async function closeTabs(browser) {
  for (const page of browser.tabs || []) if (!page.isClosed()) await page.close().catch(() => {});
  browser.tabs = [];
}

// The page point of a named control once a tap there reaches it.
async function pointOf(page, name, timeoutMs = 10000) {
  const start = Date.now();
  for (;;) {
    const p = await page.evaluate((n) => window.chessTest.point(n), name);
    if (p) return p;
    if (Date.now() - start > timeoutMs) throw new Error('control ' + name + ' cannot be tapped');
    await new Promise((r) => setTimeout(r, 50));
  }
}

function state(page) {
  return page.evaluate(() => window.chessTest.state());
}

// Waits until pred(state) holds, polling the page (frames run on their own in the browser).
async function until(page, pred, what, timeoutMs = 60000) {
  const start = Date.now();
  let s;
  for (;;) {
    s = await state(page);
    if (pred(s)) return s;
    if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for ' + what + ': ' + JSON.stringify(s));
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A real touch on a named control; fails when a tap there would not reach it.
async function tap(page, name) {
  let p = null;
  for (let i = 0; i < 100 && !p; ++i) {
    p = await page.evaluate((n) => window.chessTest.point(n), name);
    if (!p) await new Promise((r) => setTimeout(r, 50));
  }
  if (!p) throw new Error('control ' + name + ' cannot be tapped');
  await page.touchscreen.tap(p.x, p.y);
}

// Taps a control until pred(state) holds: a control that is still sliding in does not take a tap yet.
async function tapUntil(page, name, pred, what) {
  for (let attempt = 0; ; ++attempt) {
    await tap(page, name);
    try {
      return await until(page, pred, what, 3000);
    } catch (e) {
      if (attempt === 4) throw e;
    }
  }
}

module.exports = { launch, openPage, closeTabs, pointOf, state, until, tap, tapUntil, PHONE };
