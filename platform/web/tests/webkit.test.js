// The pages in a third engine, WebKit (every browser of an iPhone or iPad,
// and Safari on the Mac): Debian's WebKitGTK MiniBrowser driven over
// WebDriver (tests/web/webkit.js) on the Xvfb that CTest runs this under,
// with Mesa's software renderer. The title and the output view; the frames
// of both pages against the desktop's; the keys and the page's buttons; Escape and what the status
// line says then; the site's worker and the pages with the host gone; the
// canvas at pixel ratios of 2 and 3; reduced motion. The driver reads no
// console, so every page the test opens is a copy with a probe of the
// test's own in front of its scripts, read back at the end of each case.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');
const { CompareFrames } = require('./images');
const {
    PagePath, SiteFolder, expected, PollUntil, WaitForFrames, FramesOverRefreshes, HoldAt, BufferOnScreen, DesktopFrame,
    AssertDesktopFrame, BufferSize,
} = require('./support');
const { StartHost, Controlled } = require('./site_host');
const { LaunchWebKit, ProbedCopy } = require('./webkit');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-webkit-test-'));
let pages, webkit;
before(async () => {
    pages = ProbedCopy(path.dirname(PagePath('quorvel')), scratch);
    webkit = await LaunchWebKit();
});
after(async () => {
    await webkit?.close();
    fs.rmSync(scratch, { recursive: true, force: true });
});

// Opens a program's page (of the probed copy, or at an http address) in the
// browser's one window, held after the given number of frames; the result
// is what the shared waits take as an open program.
async function Visit(browser, program, { frames, address } = {}) {
    const query = frames ? `?frames=${frames}` : '';
    await browser.page.goto(`${address || `file://${path.join(pages, `${program}.html`)}`}${query}`);
    return { page: browser.page, errors: [] };
}

// What the probe kept while the page was open: nothing, or the test fails with it.
async function AssertNoTrouble(page) {
    assert.deepEqual(await page.trouble(), []);
}

function State(page) {
    return page.evaluate(() => [document.body.dataset.state, document.getElementById('status').textContent]);
}

// Served over http, as a page opened from disk gets every error it throws
// told as "Script error." alone (which the probe keeps all the same).
describe('the probe in the test\'s pages', () => {
    it('keeps what the page throws and writes as an error or a warning, and nothing of a page that has none', async () => {
        const host = await StartHost();
        try {
            host.publish(pages);
            const opened = await Visit(webkit, 'quorvel', { frames: 2, address: `${host.url}quorvel.html` });
            await HoldAt(opened, 2);
            await AssertNoTrouble(webkit.page);
            await webkit.page.evaluate(() => {
                console.warn('a planted warning');
                setTimeout(() => { throw new Error('a planted error'); });
                return new Promise((resolve) => setTimeout(resolve, 50));
            });
            assert.deepEqual(await webkit.page.trouble(), ['console warn: a planted warning', 'threw Error: a planted error']);
        } finally {
            host.remove();
        }
    });
});

// What the programs print, as the page's output view shows it (the console
// is out of this driver's reach): its most recent 200 lines.
describe('WebKit\'s output view', () => {
    const cases = [
        { program: 'quorvel', frames: 3, printed: () => expected.banner },
        { program: 'quorvel-trace', frames: 30, printed: (frames) => expected.traceStartup + expected.traceBlock.repeat(frames + 1) },
    ];
    for (const { program, frames, printed } of cases) {
        it(`${program}: the window title, and the output view shows the latest lines of what the program printed`, async () => {
            const opened = await Visit(webkit, program, { frames });
            await HoldAt(opened, frames);
            const latest = printed(frames).split('\n').slice(0, -1).slice(-200).map((line) => line + '\n').join('');
            await PollUntil(async () => (await webkit.page.evaluate(() => document.getElementById('output').textContent)) === latest,
                'the latest lines in the output view', opened);
            assert.equal(await webkit.page.evaluate(() => document.title), expected.windowTitle);
            await AssertNoTrouble(webkit.page);
        });
    }
});

describe('WebKit\'s frames', () => {
    it('is WebKitGTK 2.50 or later', () => {
        const [major, minor] = webkit.version.split('.').map(Number);
        assert.ok(major > 2 || (major === 2 && minor >= 50), `WebKitGTK ${webkit.version}`);
    });

    for (const [program, frame] of [['quorvel', 40], ['quorvel', 150], ['quorvel-trace', 40], ['quorvel-trace', 150]]) {
        it(`${program}: frame ${frame} is the desktop build's frame ${frame} but on polygon edges`, async (t) => {
            const opened = await Visit(webkit, program, { frames: frame });
            await HoldAt(opened, frame);
            assert.deepEqual(await State(webkit.page),
                ['running', `The picture is held at frame ${frame}, as the address asks (?frames=${frame}): press Play to go on.`]);
            const web = await BufferOnScreen(webkit.page);
            await AssertNoTrouble(webkit.page);
            assert.deepEqual([web.width, web.height], [800, 600]);
            AssertDesktopFrame(t, web, DesktopFrame(program, frame));
        });
    }
});

// The picture at frame 17 after the keys were pressed at frame 4, as keys
// on the focused canvas or as clicks on their buttons (see FrameAfter in
// support.js for the odd count of frames).
async function FrameAfter(program, keys, press) {
    const opened = await Visit(webkit, program, { frames: 4 });
    await WaitForFrames(opened, 4);
    if (press === 'keys') {
        await webkit.page.click('canvas');
        await webkit.page.press(...keys);
    } else {
        for (const key of keys) await webkit.page.click(`button[aria-keyshortcuts="${key}"]`);
    }
    await HoldAt(opened, 17);
    const picture = await BufferOnScreen(webkit.page);
    await AssertNoTrouble(webkit.page);
    return picture;
}

describe('WebKit\'s keys and buttons', () => {
    const cases = [
        { program: 'quorvel', keys: ['t', 'r'] },
        { program: 'quorvel', keys: ['r'] },
        { program: 'quorvel-trace', keys: ['m', 't', 'z'] },
    ];
    for (const { program, keys } of cases) {
        it(`${program}: ${keys.join(' ')} as keys change the frame, and their buttons clicked give the same frame`, async () => {
            const byKeys = await FrameAfter(program, keys, 'keys');
            const byButtons = await FrameAfter(program, keys, 'buttons');
            const untouched = await FrameAfter(program, [], 'keys');
            assert.ok(CompareFrames(byKeys, untouched).differing > 0, 'the keys changed the frame');
            assert.equal(CompareFrames(byButtons, byKeys).differing, 0, 'the buttons did what the keys did');
        });
    }

    for (const program of ['quorvel', 'quorvel-trace']) {
        for (const by of ['key', 'button']) {
            it(`${program}: Escape by ${by} ends the program, stops its frames, keeps the picture and says so`, async () => {
                const opened = await Visit(webkit, program, { frames: 8 });
                await HoldAt(opened, 8);
                const held = await BufferOnScreen(webkit.page);
                if (by === 'key') {
                    await webkit.page.click('canvas');
                    await webkit.page.press('Escape');
                } else {
                    await webkit.page.click('button[aria-keyshortcuts="Escape"]');
                }
                await PollUntil(async () => (await webkit.page.evaluate(() => document.body.dataset.exitStatus)) === '0', 'the end', opened);
                assert.deepEqual(await State(webkit.page),
                    ['ended', 'The program has ended (exit status 0); its last picture stays. Load the page again to restart it.']);
                await webkit.page.evaluate(() => { Module.frameLimit = 0; });
                assert.equal(await FramesOverRefreshes(webkit.page, 30), 0);
                assert.equal(CompareFrames(held, await BufferOnScreen(webkit.page)).differing, 0, 'the last picture stays');
                await AssertNoTrouble(webkit.page);
            });
        }
    }
});

// WebKit counts 127.0.0.1 as a secure origin, as the other engines do, so
// the site's worker registers there over plain http.
describe('WebKit with the site served', () => {
    it('registers the site\'s worker, is controlled after a reload, and draws every page with the host gone', async () => {
        const host = await StartHost();
        const { page } = webkit;
        try {
            host.publish(ProbedCopy(SiteFolder(), scratch));
            await page.goto(`${host.url}index.html`);
            assert.equal(await page.evaluate(() => navigator.serviceWorker.ready.then((registration) => registration.scope)), host.url);
            await page.reload();
            await PollUntil(() => Controlled(page), 'the worker to control the index after a reload');
            await AssertNoTrouble(page);
            for (const program of ['quorvel', 'quorvel-trace']) {
                const visit = await Visit(webkit, program, { frames: 3, address: `${host.url}${program}.html` });
                await WaitForFrames(visit, 3);
                await PollUntil(() => Controlled(page), `the worker to control ${program}.html`);
                await AssertNoTrouble(page);
            }
            host.close();
            await assert.rejects(fetch(`${host.url}index.html`), 'the host no longer answers');
            for (const program of ['quorvel', 'quorvel-trace']) {
                const offline = await Visit(webkit, program, { frames: 10, address: `${host.url}${program}.html` });
                await WaitForFrames(offline, 10);
                assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
                assert.equal((await State(page))[0], 'running');
                await AssertNoTrouble(page);
            }
            await page.goto(`${host.url}index.html`);
            assert.equal(await page.evaluate(() => document.querySelector('h1').textContent), 'Quorvel');
            await AssertNoTrouble(page);
        } finally {
            host.remove();
        }
    });
});

// GDK_SCALE sets the ratio for the browser's whole process, as a screen of
// that density would. A window 450 CSS pixels wide gives buffers whose height
// is no whole number of CSS pixels at either ratio; it is tall enough for the
// whole page, as GTK draws its scroll bar over the page where it scrolls, here
// over the canvas's right edge.
describe('WebKit at higher pixel ratios', () => {
    for (const ratio of [2, 3]) {
        it(`at a ratio of ${ratio} the canvas's buffer is whole device pixels, and frame 40 is the desktop's at its size`, async (t) => {
            const dense = await LaunchWebKit({ ratio, window: { width: 450, height: 1000 } });
            try {
                const opened = await Visit(dense, 'quorvel', { frames: 40 });
                await HoldAt(opened, 40);
                const layout = await dense.page.evaluate(() => {
                    const box = canvas.getBoundingClientRect();
                    return { ratio: window.devicePixelRatio, column: document.querySelector('main').getBoundingClientRect().width,
                        cssWidth: box.width, cssHeight: box.height, width: canvas.width, height: canvas.height,
                        scrolls: document.documentElement.scrollHeight > window.innerHeight };
                });
                assert.equal(layout.ratio, ratio);
                assert.equal(layout.scrolls, false, 'the whole page fits in the window');
                const buffer = BufferSize(layout.column, ratio);
                assert.deepEqual([layout.column, layout.width, layout.height], [450, buffer.width, buffer.height]);
                assert.ok(Math.abs(layout.cssWidth * ratio - buffer.width) <= 0.02, `the box is ${layout.cssWidth * ratio} device pixels wide`);
                assert.ok(Math.abs(layout.cssHeight * ratio - buffer.height) <= 0.02, `the box is ${layout.cssHeight * ratio} device pixels high`);
                const web = await BufferOnScreen(dense.page);
                await AssertNoTrouble(dense.page);
                AssertDesktopFrame(t, web, DesktopFrame('quorvel', 40, buffer));
            } finally {
                await dense.close();
            }
        });
    }
});

describe('WebKit asking for reduced motion', () => {
    it('the page holds after its first frame, says so and offers Play, which sets the figure moving', async () => {
        const still = await LaunchWebKit({ reducedMotion: true });
        try {
            const opened = await Visit(still, 'quorvel');
            const { page } = still;
            assert.equal(await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches), true);
            await WaitForFrames(opened, 1);
            assert.equal(await FramesOverRefreshes(page, 20), 0);
            assert.equal(await page.evaluate(() => Module.framesDrawn), 1);
            assert.match((await State(page))[1], /reduced motion.*Play/);
            assert.equal(await page.evaluate(() => document.querySelector('#controls button:not([aria-keyshortcuts])').textContent), 'Play');
            await page.click('#controls button:not([aria-keyshortcuts])');
            assert.ok(await FramesOverRefreshes(page, 20) >= 18);
            await AssertNoTrouble(page);
        } finally {
            await still.close();
        }
    });
});
