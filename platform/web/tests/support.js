// What the browser tests share: where the pages and the desktop programs
// are (from the environment CTest sets), the expected texts, waiting for
// frames and display refreshes, the ways of pressing a key's button, and the
// canvas as a picture.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { OpenProgram } = require('./browser');
const { DecodePng, ReadPpm, CompareFrames } = require('./images');

function Setting(name) {
    const value = process.env[name];
    if (!value) throw new Error(`${name} is not set: run the browser tests through ctest --preset web`);
    return value;
}

// A program's page, or with folder 'QUORVEL_WEB_TEST_PAGES' a test page.
function PagePath(program, folder = 'QUORVEL_WEB_PAGES') {
    const page = path.join(Setting(folder), `${program}.html`);
    if (!fs.existsSync(page))
        throw new Error(`${page} is missing: build the pages first (cmake --preset web && cmake --build --preset web)`);
    return page;
}

// The web build's site folder, beside its folder of pages.
function SiteFolder() {
    return path.resolve(Setting('QUORVEL_WEB_PAGES'), '..', 'site');
}

const expected = JSON.parse(execFileSync(Setting('QUORVEL_EXPECTED_TEXTS'), { encoding: 'utf8' }));

// Lines of the tracing build after its start-up and the given number of
// compiles.
function LineCount(text) {
    return text.split('\n').length - 1;
}
function TraceLinesAfter(compiles) {
    return LineCount(expected.traceStartup) + compiles * LineCount(expected.traceBlock);
}

// Console lines back into the bytes printed: each line ended by its newline.
function Printed(lines) {
    return lines.map((line) => line + '\n').join('');
}

const kLimitMs = 60000;  // a generous limit for anything awaited

// Why an open program's page has already failed, if it has: an error it
// threw, or its status line saying that the program failed or could not start.
async function PageFailure({ page, errors }) {
    if (errors.length > 0) return `the page threw ${errors.join('; ')}`;
    const [state, status] = await page.evaluate(() => [document.body.dataset.state, document.getElementById('status').textContent]);
    return state === 'failed' ? `the page says "${status}"` : null;
}

// Polls the condition until it holds. The condition may throw to say that
// it never will; and with an open program, a page that fails ends the wait
// at once, with the cause.
async function PollUntil(condition, what, program) {
    for (const start = Date.now(); Date.now() - start < kLimitMs;) {
        if (await condition()) return;
        const failure = program ? await PageFailure(program) : null;
        if (failure) throw new Error(`while waiting for ${what}: ${failure}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
    throw new Error(`gave up waiting for ${what}`);
}

// A condition for PollUntil: the list has exactly count entries, and fails
// as soon as it has more.
function CountReaches(list, count, what) {
    return () => {
        if (list.length > count) throw new Error(`${list.length} ${what}, more than the ${count} expected`);
        return list.length === count;
    };
}

function FramesDrawn(page) {
    return page.evaluate(() => Module.framesDrawn);
}

async function WaitForFrames(program, count) {
    await PollUntil(async () => (await FramesDrawn(program.page)) >= count, `frame ${count}`, program);
}

// Frames drawn while the page sees the given number of display refreshes.
function FramesOverRefreshes(page, refreshes) {
    return page.evaluate((count) => new Promise((resolve) => {
        let seen = 0;
        let first = 0;
        function Tick() {
            if (seen === 0) first = Module.framesDrawn;
            if (seen++ === count) resolve(Module.framesDrawn - first);
            else requestAnimationFrame(Tick);
        }
        requestAnimationFrame(Tick);
    }), refreshes);
}

// Lets a page held at its frame limit draw on to the given frame and hold
// there, with that frame on the screen.
async function HoldAt(program, frame) {
    await program.page.evaluate((n) => { Module.frameLimit = n; }, frame);
    await WaitForFrames(program, frame);
    await FramesOverRefreshes(program.page, 2);
}

// The canvas as the screen shows it (through either browser driver).
async function CanvasPicture(page) {
    const canvas = await page.$('canvas');
    return DecodePng(Buffer.from(await canvas.screenshot()));
}

// The screen's device pixels that show the canvas's drawing buffer, in
// Chromium: the page's picture at the screen's density, cut at the canvas's
// top left corner to the buffer's size. Unlike a picture of the element's
// box, which takes every device pixel the box touches, it has no row or
// column more than the buffer.
async function BufferOnScreen(page) {
    const [left, top, width, height, ratio] = await page.evaluate(() => {
        const box = canvas.getBoundingClientRect();
        return [box.left, box.top, canvas.width, canvas.height, window.devicePixelRatio];
    });
    const screen = DecodePng(Buffer.from(await page.screenshot({ scale: 'device' })));
    const x0 = Math.round(left * ratio), y0 = Math.round(top * ratio);
    if (x0 + width > screen.width || y0 + height > screen.height)
        throw new Error(`the ${width} by ${height} buffer at ${x0},${y0} is not all on the ${screen.width} by ${screen.height} screen`);
    const rgb = Buffer.alloc(width * height * 3);
    for (let y = 0; y < height; ++y)
        screen.rgb.copy(rgb, y * width * 3, ((y0 + y) * screen.width + x0) * 3, ((y0 + y) * screen.width + x0 + width) * 3);
    return { width, height, rgb };
}

// The rule the page sizes its window by: the column's width (at most 800 CSS
// pixels) times the ratio, rounded down, and three quarters of that,
// rounded, high.
function BufferSize(cssWidth, ratio) {
    const width = Math.floor(Math.min(800, cssWidth) * ratio);
    return { width, height: Math.round(width * 3 / 4) };
}

// A page's frame matches the desktop's at the same count when fewer than one
// pixel in a thousand differs, every one of them on a polygon edge; t, the
// test's context, reports the counts.
function AssertDesktopFrame(t, web, desktop) {
    const { differing, offEdges, total } = CompareFrames(web, desktop);
    t.diagnostic(`${differing} of ${total} pixels differ, ${offEdges} of them off the edges of both`);
    assert.equal(offEdges, 0);
    assert.ok(differing < total / 1000, `${differing} pixels differ`);
}

// The ways a visitor presses a button: with a finger, with the mouse, or
// with Tab to reach it and Enter to press it.
const kPresses = {
    tap: (page, key) => page.tap(`button[aria-keyshortcuts="${key}"]`),
    click: (page, key) => page.click(`button[aria-keyshortcuts="${key}"]`),
    async keyboard(page, key) {
        await page.focus('canvas');
        const order = await page.$$eval('#controls button', (all) => all.map((button) => button.getAttribute('aria-keyshortcuts')));
        for (let step = 0; step <= order.indexOf(key); ++step) await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-keyshortcuts')), key);
        await page.keyboard.press('Enter');
    },
};

// The picture at a frame after the given keys were pressed at frame 4,
// either as keys or with the page's buttons. The bob of the tracing build
// shows by a hair on every other frame, so the frame held is an odd number
// of frames after the keys.
async function FrameAfter(browser, program, keys, press) {
    const opened = await OpenProgram(browser, PagePath(program), { frames: 4 });
    await WaitForFrames(opened, 4);
    if (press === 'keys') {
        await opened.page.locator('canvas').click();
        for (const key of keys) await opened.page.keyboard.press(key);
    } else {
        for (const key of keys) await kPresses[press](opened.page, key);
    }
    await HoldAt(opened, 17);
    const picture = await CanvasPicture(opened.page);
    assert.deepEqual(opened.errors, []);
    await opened.page.close();
    return picture;
}

// The desktop program's frame after the given number of swaps, read back
// under a private Xvfb of the display launcher's with Mesa's software
// renderer by the frame counter of bench/, which then ends the program (its
// report goes to the scratch folder; no warm-up, so that any frame can be
// the last); with a size ({ width, height }), in a window opened at that size
// instead of 800 by 600 (the window-size shim of bench/), on a screen that
// holds it.
function DesktopFrame(program, frame, size) {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-frame-'));
    const preload = [Setting('QUORVEL_FRAME_COUNTER')];
    const settings = [`QUORVEL_GRAB_AT=${frame}`, `QUORVEL_GRAB_DIR=${scratch}`, `QUORVEL_FRAMES=${frame}`,
        'QUORVEL_WARMUP=0', `QUORVEL_REPORT=${path.join(scratch, 'report.txt')}`];
    let screen = '1024x768x24';
    if (size) {
        preload.push(Setting('QUORVEL_WINDOW_SIZE_SHIM'));
        settings.push(`QUORVEL_WINDOW_SIZE=${size.width}x${size.height}`);
        screen = `${Math.max(1024, size.width)}x${Math.max(768, size.height)}x24`;
    }
    try {
        execFileSync(Setting('QUORVEL_DISPLAY_LAUNCHER'), ['xvfb', '--screen', screen, '--', 'env',
            `LD_PRELOAD=${preload.join(':')}`, ...settings, path.join(Setting('QUORVEL_DESKTOP_BIN'), program)],
        { stdio: ['ignore', 'ignore', 'inherit'] });
        return ReadPpm(path.join(scratch, `frame-${frame}.ppm`));
    } finally {
        fs.rmSync(scratch, { recursive: true, force: true });
    }
}

module.exports = {
    PagePath, SiteFolder, expected, Printed, PollUntil, CountReaches, FramesDrawn, WaitForFrames, FramesOverRefreshes, HoldAt,
    CanvasPicture, BufferOnScreen, BufferSize, AssertDesktopFrame, kPresses, FrameAfter, DesktopFrame, TraceLinesAfter, Setting,
};
