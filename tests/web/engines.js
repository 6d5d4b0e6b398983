// One small interface over the three browser engines the walk runs in: Chromium and Firefox driven by
// puppeteer-core (Chromium over CDP, Debian's firefox-esr over WebDriver BiDi, headful on the X display
// in DISPLAY), and WebKit (Debian's MiniBrowser) through WebKitWebDriver and selenium-webdriver.
//   const session = await open(engine, { ratio, webgl, env });  session.page(): a Tab
// A Tab answers evaluate(fn, arg), tap(x, y), goto(url), reload(), back(), clipboard() and close().
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

const PHONE = { width: 390, height: 844 };
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The X clipboard of the display the browser draws on.
function xclipboard() {
  try {
    return execFileSync('xclip', ['-o', '-selection', 'clipboard'], { encoding: 'utf8', timeout: 5000 });
  } catch (e) {
    return '';
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

class PuppeteerTab {
  constructor(page, engine) {
    this.page = page;
    this.engine = engine;
  }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  tap(x, y) { return this.page.touchscreen.tap(x, y); }
  goto(url) { return this.page.goto(url, { waitUntil: 'load' }); }
  reload() { return this.page.reload({ waitUntil: 'load' }); }
  back() { return this.page.goBack(); }
  async clipboard() {
    if (this.engine === 'chromium') return this.page.evaluate(() => navigator.clipboard.readText());
    return xclipboard();
  }
  close() { return this.page.close(); }
}

class SeleniumTab {
  constructor(driver) { this.driver = driver; }
  // The W3C driver waits for a promise the script returns.
  evaluate(fn, arg) {
    return this.driver.executeScript(`return (${fn.toString()})(arguments[0]);`, arg === undefined ? null : arg);
  }
  // WebDriver's touch actions reach WebKit's page as mouse events.
  async tap(x, y) {
    const { Origin } = require('selenium-webdriver');
    await this.driver.actions({ async: true })
      .move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT })
      .press().release().perform();
  }
  goto(url) { return this.driver.get(url); }
  reload() { return this.driver.navigate().refresh(); }
  back() { return this.driver.navigate().back(); }
  clipboard() { return xclipboard(); }
  close() { return Promise.resolve(); }
}

// A new tab of a Puppeteer-driven browser at the phone's viewport, loaded with the page.
async function puppeteerTab(browser, viewport, url, engine) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  return new PuppeteerTab(page, engine);
}

// ratio: the device pixel ratio; webgl: false turns WebGL off; env: more environment for the browser.
async function open(engine, { ratio = 2, webgl = true, env = {} } = {}) {
  const puppeteer = require('puppeteer-core');
  const viewport = { ...PHONE, deviceScaleFactor: ratio, isMobile: engine === 'chromium', hasTouch: engine === 'chromium' };
  if (engine === 'chromium') {
    const { launch } = require('./browser');
    const browser = await launch(webgl ? [] : ['--disable-3d-apis']);
    const context = browser.defaultBrowserContext();
    return {
      engine,
      async page(url) {
        await context.overridePermissions(new URL(url).origin,
          ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        return puppeteerTab(browser, viewport, url, engine);
      },
      async close() {
        await browser.close();
        browser.cleanup();
      }
    };
  }
  if (engine === 'firefox') {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'chess-web-firefox-'));
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: false,
      userDataDir: profile, protocolTimeout: 120000, env: { ...process.env, ...env },
      extraPrefsFirefox: {
        'webgl.disabled': !webgl,
        // no prompt for the clipboard, no first-run pages, sound without a gesture
        'dom.events.testing.asyncClipboard': true, 'browser.shell.checkDefaultBrowser': false,
        'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0
      }
    });
    return {
      engine,
      async page(url) {
        return puppeteerTab(browser, viewport, url, engine);
      },
      async close() {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    };
  }
  if (engine === 'webkit') {
    const { Builder } = require('selenium-webdriver');
    const port = await freePort();
    // The window fills the X screen (matchbox); GDK_SCALE is the pixel ratio.
    const driverProcess = spawn(process.env.WEBKIT_WEBDRIVER || 'WebKitWebDriver', ['--port=' + port], {
      env: { ...process.env, GDK_SCALE: String(ratio), ...env }, stdio: 'ignore'
    });
    for (let i = 0; i < 100; ++i) {
      const up = await new Promise((r) => {
        const c = net.connect(port, '127.0.0.1', () => { c.end(); r(true); });
        c.on('error', () => r(false));
      });
      if (up) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    const args = ['--automation'];
    if (!webgl) args.push('--enable-webgl=false');
    const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: process.env.MINIBROWSER || MINIBROWSER, args }
    }).build();
    return {
      engine,
      async page(url) {
        await driver.get(url);
        return new SeleniumTab(driver);
      },
      async close() {
        await driver.quit().catch(() => {});
        driverProcess.kill();
      }
    };
  }
  throw new Error('unknown engine ' + engine);
}

module.exports = { open, PHONE };
