// What the browser tests share: where the pages and the desktop programs
// are (from the environment CTest sets), the expected texts, waiting for
// frames and display refreshes, and the canvas as a picture.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { DecodePng, ReadPpm } = require('./images');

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

const expected = JSON.parse(execFileSync(Setting('QUORVEL_EXPECTED_TEXTS'), { encoding: 'utf8' }));

// Console lines back into the bytes printed: each line ended by its newline.
function Printed(lines) {
    return lines.map((line) => line + '\n').join('');
}

const kLimitMs = 60000;  // a generous limit for anything awaited

async function PollUntil(condition, what) {
    for (const start = Date.now(); Date.now() - start < kLimitMs;) {
        if (await condition()) return;
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
    throw new Error(`gave up waiting for ${what}`);
}

function FramesDrawn(page) {
    return page.evaluate(() => Module.framesDrawn);
}

async function WaitForFrames(page, count) {
    await page.waitForFunction((n) => Module.framesDrawn >= n, count, { timeout: kLimitMs });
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
async function HoldAt(page, frame) {
    await page.evaluate((n) => { Module.frameLimit = n; }, frame);
    await WaitForFrames(page, frame);
    await FramesOverRefreshes(page, 2);
}

async function CanvasPicture(page) {
    return DecodePng(await page.locator('canvas').screenshot());
}

// The desktop program's frame after the given number of swaps, read back
// under a private Xvfb with Mesa's software renderer.
function DesktopFrame(program, frame) {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-frame-'));
    const file = path.join(scratch, 'frame.ppm');
    try {
        execFileSync(Setting('QUORVEL_WITH_XVFB'), ['env', `LD_PRELOAD=${Setting('QUORVEL_FRAME_GRAB')}`,
            `QUORVEL_GRAB_FRAME=${frame}`, `QUORVEL_GRAB_FILE=${file}`,
            path.join(Setting('QUORVEL_DESKTOP_BIN'), program)], { stdio: ['ignore', 'ignore', 'inherit'] });
        return ReadPpm(file);
    } finally {
        fs.rmSync(scratch, { recursive: true, force: true });
    }
}

module.exports = {
    PagePath, expected, Printed, PollUntil, FramesDrawn, WaitForFrames, FramesOverRefreshes, HoldAt,
    CanvasPicture, DesktopFrame,
};
