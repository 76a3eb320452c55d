// The pages in a second engine: Debian's Firefox ESR, headless, driven over
// WebDriver BiDi by puppeteer-core. With an X display (the Xvfb that the
// suite runs under) it has WebGL: the pages run, print the same bytes, take
// a key and Escape and keep the last picture, and draw the desktop's frame
// but on polygon edges; served on 127.0.0.1, the site's worker controls its pages,
// which draw with the host gone. Without a display it has no WebGL, and the
// page says so.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');
const puppeteer = require('puppeteer-core');
const { OpenProgram } = require('./browser');
const { CompareFrames } = require('./images');
const {
    PagePath, SiteFolder, expected, Printed, PollUntil, CountReaches, WaitForFrames, FramesOverRefreshes, HoldAt, CanvasPicture,
    DesktopFrame, AssertDesktopFrame, TraceLinesAfter,
} = require('./support');
const { StartHost, Controlled } = require('./site_host');

// The X display the suite runs on: CTest starts it under an Xvfb of the
// display launcher's (quorvel-display xvfb -- node --test firefox.test.js).
function TestDisplay() {
    if (!process.env.DISPLAY) throw new Error('DISPLAY unset: run the suite under quorvel-display xvfb --');
    return process.env.DISPLAY;
}

// Firefox with a profile of its own; display is the X display to use, or
// none at all.
async function LaunchFirefox(display) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-firefox-'));
    const env = { ...process.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    if (display) env.DISPLAY = display;
    const firefox = await puppeteer.launch({
        browser: 'firefox', protocol: 'webDriverBiDi', executablePath: process.env.QUORVEL_FIREFOX,
        headless: true, userDataDir: profile, env,
        // Wider than the canvas's 800 pixels, as Firefox's scroll bar takes room.
        defaultViewport: { width: 1024, height: 768 },
    });
    return {
        context: firefox,
        async close() {
            await firefox.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

let firefox;
before(async () => {
    firefox = await LaunchFirefox(TestDisplay());
});
after(async () => {
    await firefox?.close();
});

describe('Firefox with a display', () => {
    it('the viewer page runs, with the window title and the banner\'s bytes', async () => {
        const program = await OpenProgram(firefox, PagePath('quorvel'));
        await WaitForFrames(program, 3);
        assert.equal(await program.page.title(), expected.windowTitle);
        assert.equal(Printed(program.lines), expected.banner);
        assert.equal(await program.page.evaluate(() => document.body.dataset.state), 'running');
        assert.deepEqual(program.errors, []);
        await program.page.close();
    });

    it('the tracing build page prints its start-up lines and whole 65-line blocks', async () => {
        const frames = 20;
        const program = await OpenProgram(firefox, PagePath('quorvel-trace'), { frames });
        await WaitForFrames(program, frames);
        await PollUntil(CountReaches(program.lines, TraceLinesAfter(frames + 1), 'lines'), 'the trace of every frame', program);
        assert.equal(Printed(program.lines), expected.traceStartup + expected.traceBlock.repeat(frames + 1));
        assert.deepEqual(program.errors, []);
        await program.page.close();
    });

    // Every command is slow while a page writes its console, so the page is
    // held before the keys go in.
    it('t and r stop the viewer\'s picture; Escape ends it and keeps the last picture', async () => {
        const program = await OpenProgram(firefox, PagePath('quorvel'), { frames: 4 });
        const { page } = program;
        await HoldAt(program, 4);
        await page.click('canvas');
        await page.keyboard.press('t');
        await page.keyboard.press('r');
        await HoldAt(program, 10);
        const still = await CanvasPicture(page);
        await HoldAt(program, 14);
        const held = await CanvasPicture(page);
        assert.equal(CompareFrames(still, held).differing, 0, 'the picture stands still');
        await page.keyboard.press('Escape');
        await PollUntil(async () => (await page.evaluate(() => document.body.dataset.exitStatus)) === '0', 'the end', program);
        await page.evaluate(() => { Module.frameLimit = 0; });
        assert.equal(await FramesOverRefreshes(page, 20), 0);
        assert.equal(CompareFrames(held, await CanvasPicture(page)).differing, 0, 'the last picture stays');
        assert.deepEqual(program.errors, []);
        await page.close();
    });

    it('frame 40 of the viewer is the desktop build\'s frame 40 but on polygon edges', async (t) => {
        const program = await OpenProgram(firefox, PagePath('quorvel'), { frames: 40 });
        await HoldAt(program, 40);
        const web = await CanvasPicture(program.page);
        assert.deepEqual(await program.page.evaluate(() => [canvas.width, canvas.height]), [800, 600]);
        await program.page.close();
        AssertDesktopFrame(t, web, DesktopFrame('quorvel', 40));
    });
});

// Firefox has no installability to ask for: the worker's registration, its
// control of the pages, and the pages with the host gone.
describe('Firefox with the site served', () => {
    it('registers the site\'s worker, is controlled after a reload, and draws every page with the host gone', async () => {
        const host = await StartHost();
        try {
            host.publish(SiteFolder());
            const first = await OpenProgram(firefox, `${host.url}index.html`);
            const scope = await first.page.evaluate(() => navigator.serviceWorker.ready.then((registration) => registration.scope));
            assert.equal(scope, host.url);
            await first.page.reload();
            await PollUntil(() => Controlled(first.page), 'the worker to control the index after a reload');
            assert.deepEqual(first.errors, []);
            await first.page.close();
            for (const program of ['quorvel', 'quorvel-trace']) {
                const visit = await OpenProgram(firefox, `${host.url}${program}.html`, { frames: 3 });
                await WaitForFrames(visit, 3);
                await PollUntil(() => Controlled(visit.page), `the worker to control ${program}.html`);
                await visit.page.close();
            }
            host.close();
            await assert.rejects(fetch(`${host.url}index.html`), 'the host no longer answers');
            for (const program of ['quorvel', 'quorvel-trace']) {
                const offline = await OpenProgram(firefox, `${host.url}${program}.html`, { frames: 10 });
                await WaitForFrames(offline, 10);
                assert.equal(await offline.page.evaluate(() => document.body.dataset.state), 'running');
                assert.deepEqual(offline.errors, []);
                await offline.page.close();
            }
            const index = await OpenProgram(firefox, `${host.url}index.html`);
            assert.equal(await index.page.evaluate(() => document.querySelector('h1').textContent), 'Quorvel');
            assert.deepEqual(index.errors, []);
            await index.page.close();
        } finally {
            host.remove();
        }
    });
});

describe('Firefox without a display', () => {
    it('has no WebGL, and the page says so', async () => {
        const blind = await LaunchFirefox(null);
        try {
            const program = await OpenProgram(blind, PagePath('quorvel'));
            await PollUntil(async () => (await program.page.evaluate(() => document.body.dataset.state)) === 'failed', 'the failure');
            assert.equal(await program.page.evaluate(() => document.getElementById('status').textContent),
                'The program could not start: this browser offers no WebGL.');
            assert.equal(await program.page.evaluate(() => document.getElementById('no-webgl').hidden), false);
            assert.deepEqual(program.errors, []);
        } finally {
            await blind.close();
        }
    });
});
