// The pages' frames in headless Chromium: the figure's colours and its
// motion, the same frame as the desktop build at the same count, and one
// frame drawn per display refresh.
'use strict';

const assert = require('node:assert/strict');
const { describe, it, before, after } = require('node:test');
const { LaunchBrowser, OpenProgram } = require('./browser');
const { CompareFrames, CountColour } = require('./images');
const { PagePath, WaitForFrames, FramesOverRefreshes, HoldAt, CanvasPicture, DesktopFrame, AssertDesktopFrame } = require('./support');

let browser;
before(async () => { browser = await LaunchBrowser(); });
after(async () => { await browser.close(); });

// A frozen page's canvas after the given number of frames.
async function PageFrame(program, frames) {
    const opened = await OpenProgram(browser, PagePath(program), { frames });
    await HoldAt(opened, frames);
    const picture = await CanvasPicture(opened.page);
    assert.deepEqual(opened.errors, []);
    await opened.page.close();
    return picture;
}

const kFigureColours = [
    { name: 'background', rgb: [26, 26, 26] },
    { name: 'grey', rgb: [204, 204, 204] },
    { name: 'yellow', rgb: [255, 255, 0] },
    { name: 'pink', rgb: [255, 128, 128] },
    { name: 'blue', rgb: [0, 0, 204] },
    { name: 'red', rgb: [255, 0, 0] },
];

describe('the figure', () => {
    it('shows the flat face colours and moves from frame to frame', async () => {
        const early = await PageFrame('quorvel', 20);
        for (const { name, rgb } of kFigureColours)
            assert.ok(CountColour(early, rgb) > 1000, `${name} covers more than 1000 pixels`);
        const later = await PageFrame('quorvel', 24);
        assert.ok(CompareFrames(early, later).differing > 10000, 'frame 24 differs from frame 20');
    });

    for (const [program, frame] of [['quorvel', 40], ['quorvel-trace', 40], ['quorvel', 150], ['quorvel-trace', 150]]) {
        it(`${program}: frame ${frame} is the desktop build's frame ${frame} but on polygon edges`, async (t) => {
            AssertDesktopFrame(t, await PageFrame(program, frame), DesktopFrame(program, frame));
        });
    }
});

describe('frame pacing', () => {
    for (const program of ['quorvel', 'quorvel-trace']) {
        it(`${program}: draws one frame per display refresh`, async () => {
            const opened = await OpenProgram(browser, PagePath(program));
            const { page } = opened;
            await WaitForFrames(opened, 10);
            const refreshes = 120;
            const drawn = await FramesOverRefreshes(page, refreshes);
            // The page's counting refresh and the program's run in the same
            // animation frames; the ends of the span can add or lose one.
            assert.ok(Math.abs(drawn - refreshes) <= 2, `${drawn} frames drawn over ${refreshes} refreshes`);
            await page.close();
        });
    }
});
