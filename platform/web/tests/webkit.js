// WebKit for the browser tests: Debian's WebKitGTK MiniBrowser, started by
// its WebDriver (WebKitWebDriver, of webkit2gtk-driver) and driven over the
// W3C WebDriver protocol (classic, which is all that this driver offers) in
// plain HTTP requests from node's fetch. It runs on the X display it is
// given (the test's Xvfb, from bin/quorvel-display), with a home of its own,
// at a pixel ratio (GDK_SCALE) and, when asked, with GTK's animations off,
// which WebKit takes as a preference for reduced motion.
//
// A page opened here has the few methods of a driver's page that the shared
// helpers of support.js call (evaluate, screenshot), so that waiting for
// frames, holding a page and cutting the canvas's buffer out of the screen
// work as they do in Chromium. The console cannot be read through this
// driver, so the test's copy of each page carries a probe, before the page's
// own scripts, that keeps the errors the page throws, its failed loads and
// what it writes to the console as an error or a warning.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { Setting } = require('./support');

const kReadyLimitMs = 30000;

// The keys the tests press that WebDriver sends by code points of its own.
const kKeyCodes = { Escape: '\uE00C' };

// A port that nothing listens on just now, for the driver to take.
function FreePort() {
    return new Promise((resolve, reject) => {
        const probe = net.createServer();
        probe.on('error', reject);
        probe.listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
    });
}

// The probe each page of the test carries in front of its own scripts. An
// error that the page's own listener claims (the program's end, which the
// page prevents the default of) is not kept; everything else is, in
// window.pageTrouble.
const kProbe = `<script>
(function () {
  var trouble = window.pageTrouble = [];
  window.addEventListener('error', function (event) {
    if (event.target !== window) {
      trouble.push('failed to load ' + (event.target.src || event.target.href || event.target.tagName));
      return;
    }
    setTimeout(function () { if (!event.defaultPrevented) trouble.push('threw ' + (event.error || event.message)); });
  }, true);
  window.addEventListener('unhandledrejection', function (event) { trouble.push('rejected ' + event.reason); });
  ['error', 'warn'].forEach(function (kind) {
    var write = console[kind];
    console[kind] = function () {
      trouble.push('console ' + kind + ': ' + Array.prototype.join.call(arguments, ' '));
      return write.apply(console, arguments);
    };
  });
})();
</script>
`;

// The page's text with the probe in front of its first script.
function WithProbe(text) {
    const at = text.indexOf('<script>');
    if (at === -1) throw new Error('the page has no script to put the probe in front of');
    return text.slice(0, at) + kProbe + text.slice(at);
}

// A copy of a folder in scratch with the probe in every page of it.
function ProbedCopy(folder, scratch) {
    const copy = path.join(scratch, path.basename(folder));
    fs.cpSync(folder, copy, { recursive: true });
    for (const name of fs.readdirSync(copy).filter((file) => file.endsWith('.html'))) {
        const file = path.join(copy, name);
        fs.writeFileSync(file, WithProbe(fs.readFileSync(file, 'utf8')));
    }
    return copy;
}

// One WebDriver session: command(method, path, body) sends one command and
// gives its value, or throws with the driver's error.
function Session(base, id) {
    async function command(method, where, body) {
        const response = await fetch(`${base}/session/${id}${where}`, {
            method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
        });
        const { value } = await response.json();
        if (!response.ok) throw new Error(`WebDriver ${method} ${where}: ${value.error}: ${value.message}`);
        return value;
    }
    return command;
}

// The page as the shared helpers see it. evaluate(fn, ...args) runs the
// function in the page and gives what it returns, once a promise it returns
// is settled, as a driver's page does.
function Page(command) {
    const kRunner = `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (FUNCTION)(...Array.prototype.slice.call(arguments, 0, -1)))
            .then((value) => done({ value }), (error) => done({ error: String(error) }));`;
    const page = {
        command,
        async evaluate(fn, ...args) {
            const { value, error } = await command('POST', '/execute/async', { script: kRunner.replace('FUNCTION', String(fn)), args });
            if (error !== undefined) throw new Error(`the page threw ${error}`);
            return value;
        },
        // The window's picture in device pixels, as a PNG.
        async screenshot() {
            return Buffer.from(await command('GET', '/screenshot'), 'base64');
        },
        async goto(address) {
            await command('POST', '/url', { url: address });
        },
        async reload() {
            await command('POST', '/refresh', {});
        },
        async element(selector) {
            const found = await command('POST', '/element', { using: 'css selector', value: selector });
            return Object.values(found)[0];
        },
        // A press of the mouse's button on the middle of the element.
        async click(selector) {
            const origin = { 'element-6066-11e4-a52e-4f735466cecf': await page.element(selector) };
            await command('POST', '/actions', {
                actions: [{
                    type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
                        { type: 'pointerMove', origin, x: 0, y: 0 }, { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 },
                    ],
                }],
            });
        },
        // Each key pressed and let go in turn: a character, or a key named in kKeyCodes.
        async press(...keys) {
            const actions = [];
            for (const key of keys) {
                const value = kKeyCodes[key] || key;
                if ([...value].length !== 1) throw new Error(`no WebDriver code for the key ${key}`);
                actions.push({ type: 'keyDown', value }, { type: 'keyUp', value });
            }
            await command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
        },
        // What the probe kept.
        trouble() {
            return page.evaluate(() => window.pageTrouble);
        },
    };
    return page;
}

// Starts WebKitWebDriver and one MiniBrowser session in it; ratio is the
// pixel ratio, reducedMotion turns GTK's animations off, window the size
// of the browser's window in CSS pixels.
async function LaunchWebKit({ ratio = 1, reducedMotion = false, window = { width: 1024, height: 768 } } = {}) {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-webkit-'));
    const config = path.join(home, 'config');
    fs.mkdirSync(path.join(config, 'gtk-3.0'), { recursive: true });
    fs.writeFileSync(path.join(config, 'gtk-3.0', 'settings.ini'), `[Settings]\ngtk-enable-animations=${reducedMotion ? 0 : 1}\n`);
    const env = {
        ...process.env, HOME: home, XDG_CONFIG_HOME: config, XDG_DATA_HOME: path.join(home, 'data'),
        XDG_CACHE_HOME: path.join(home, 'cache'), GDK_SCALE: String(ratio), GDK_BACKEND: 'x11',
    };
    delete env.WAYLAND_DISPLAY;
    const port = await FreePort();
    const driver = spawn(Setting('QUORVEL_WEBKIT_DRIVER'), [`--port=${port}`, '--host=local'], { env, stdio: ['ignore', 'ignore', 'inherit'] });
    const ended = new Promise((resolve) => driver.on('exit', resolve));
    const base = `http://127.0.0.1:${port}`;
    try {
        for (const start = Date.now(); ;) {
            const ready = await fetch(`${base}/status`).then((response) => response.json(), () => null);
            if (ready?.value?.ready) break;
            if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended (${driver.exitCode}) before it was ready`);
            if (Date.now() - start > kReadyLimitMs) throw new Error('WebKitWebDriver was never ready');
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
        const response = await fetch(`${base}/session`, {
            method: 'POST', headers: { 'Content-Type': 'application/json' },
            body: JSON.stringify({
                capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: Setting('QUORVEL_MINIBROWSER'), args: ['--automation'] } } },
            }),
        });
        const { value } = await response.json();
        if (!response.ok) throw new Error(`no WebKit session: ${value.error}: ${value.message}`);
        const page = Page(Session(base, value.sessionId));
        await page.command('POST', '/window/rect', window);
        return {
            page,
            version: value.capabilities.browserVersion,
            async close() {
                await page.command('DELETE', '', undefined).catch(() => {});
                driver.kill();
                await ended;
                fs.rmSync(home, { recursive: true, force: true });
            },
        };
    } catch (error) {
        driver.kill();
        await ended;
        fs.rmSync(home, { recursive: true, force: true });
        throw error;
    }
}

module.exports = { LaunchWebKit, ProbedCopy, WithProbe };
