// Headless Chromium for the browser tests and the benchmark: Debian's
// chromium (or QUORVEL_CHROMIUM) driven through playwright-core, with
// software WebGL, off the network and with a profile of its own, and the
// page of one program opened in it.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

function FindChromium() {
    if (process.env.QUORVEL_CHROMIUM) return process.env.QUORVEL_CHROMIUM;
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        const candidate = path.join(dir, 'chromium');
        if (dir && fs.existsSync(candidate)) return candidate;
    }
    throw new Error('chromium not found on PATH (Debian package chromium) and QUORVEL_CHROMIUM unset');
}

// A phone's screen as the tests and the pictures see it: 390 by 844 CSS
// pixels, three device pixels to each, and touch.
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Chromium's sandbox cannot start as root; anyone else keeps it.
function RunningAsRoot() {
    return typeof process.getuid === 'function' && process.getuid() === 0;
}

const kQuietFlags = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic',
];

// The options are the browser context's (a phone's screen, JavaScript off, a
// preference for reduced motion; offline: false for pages served on
// 127.0.0.1, which the default blocks as it blocks the network) and args more
// command-line flags.
async function LaunchBrowser({ args = [], ...options } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-chromium-'));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: FindChromium(),
        headless: true,
        args: [...kQuietFlags, ...args],
        chromiumSandbox: !RunningAsRoot(),
        viewport: { width: 800, height: 600 },
        offline: true,
        ...options,
    });
    return {
        context,
        async close() {
            await context.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

// Opens a program's page, from a file or an http address, and collects what
// it prints on the console, one entry per line (the page logs a frame's lines
// in one call), and the errors it throws with every error and warning on the
// console (a failed request among them). frames, when given, stops the
// program's frames after that many; prepare(page), when given, is awaited
// before the page is loaded.
async function OpenProgram(browser, pagePath, { frames, prepare } = {}) {
    const page = await browser.context.newPage();
    if (prepare) await prepare(page);
    const lines = [];
    const errors = [];
    page.on('console', (message) => {
        const type = message.type();
        if (type === 'log') lines.push(...message.text().split('\n'));
        else if (['error', 'warning', 'warn'].includes(type)) errors.push(`console ${type}: ${message.text()}`);
    });
    page.on('pageerror', (error) => errors.push(String(error)));
    const query = frames ? `?frames=${frames}` : '';
    const address = /^https?:/.test(pagePath) ? pagePath : `file://${path.resolve(pagePath)}`;
    await page.goto(`${address}${query}`);
    return { page, lines, errors };
}

module.exports = { FindChromium, kQuietFlags, kPhone, RunningAsRoot, LaunchBrowser, OpenProgram };
