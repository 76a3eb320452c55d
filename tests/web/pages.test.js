// The pages in headless Chromium: window title, canvas, console output and
// its view on the page, the keys and Escape, for both programs.
'use strict';

const assert = require('node:assert/strict');
const { describe, it, before, after } = require('node:test');
const { LaunchBrowser, OpenProgram } = require('./browser');
const { CompareFrames } = require('./images');
const {
    PagePath, expected, Printed, PollUntil, FramesDrawn, WaitForFrames, FramesOverRefreshes, HoldAt, CanvasPicture,
} = require('./support');

const kTraceLinesPerFrame = 65;
const kLinesShown = 200;  // the page's view of the output keeps this many

let browser;
before(async () => { browser = await LaunchBrowser(); });
after(async () => { await browser.close(); });

// Lines of the tracing build after its start-up and the given number of compiles.
function TraceLinesAfter(compiles) {
    return expected.traceStartup.split('\n').length - 1 + compiles * kTraceLinesPerFrame;
}

describe('the viewer page', () => {
    it('has the window title, an 800 by 600 canvas, and the banner on the console and the page', async () => {
        const { page, lines, errors } = await OpenProgram(browser, PagePath('quorvel'));
        await WaitForFrames(page, 3);
        assert.equal(await page.title(), expected.windowTitle);
        const canvas = await page.evaluate(() => {
            const element = document.getElementById('canvas');
            const box = element.getBoundingClientRect();
            return [element.width, element.height, box.width, box.height];
        });
        assert.deepEqual(canvas, [800, 600, 800, 600]);
        assert.equal(Printed(lines), expected.banner);
        await PollUntil(async () => (await page.textContent('#output')) + '\n' === expected.banner, 'the banner on the page');
        assert.deepEqual(errors, []);
        await page.close();
    });
});

describe('the tracing build page', () => {
    it('prints its start-up lines and then whole 65-line blocks, and shows only the latest lines', async () => {
        const frames = 30;
        const { page, lines, errors } = await OpenProgram(browser, PagePath('quorvel-trace'), { frames });
        await WaitForFrames(page, frames);
        // The first compile is made at start-up, one more by every frame.
        await PollUntil(() => lines.length >= TraceLinesAfter(frames + 1), 'the trace of every frame');
        assert.equal(lines.length, TraceLinesAfter(frames + 1));
        const printed = Printed(lines);
        assert.equal(printed, expected.traceStartup + expected.traceBlock.repeat(frames + 1));
        const latest = lines.slice(-kLinesShown).join('\n');
        await PollUntil(async () => (await page.textContent('#output')) === latest, 'the latest lines on the page');
        assert.deepEqual(errors, []);
        await page.close();
    });
});

// Whether the picture stands still after the keys, held at frames. The
// frames right after a key still show the list compiled before it, so a few
// pass first; and the figure bobs by a hair every other frame, so the two
// frames compared are an even number apart.
async function StandsStill(page, afterKeys) {
    await HoldAt(page, afterKeys + 6);
    const before = await CanvasPicture(page);
    await HoldAt(page, afterKeys + 10);
    const afterwards = await CanvasPicture(page);
    return CompareFrames(before, afterwards).differing === 0;
}

describe('keys', () => {
    const cases = [
        { program: 'quorvel', keys: ['t', 'r'], still: true, why: 't and r stop the spin and the revolving' },
        { program: 'quorvel', keys: ['t', 'r', 'Shift+KeyT', 'Shift+KeyR', 'm', 'z'], still: true,
            why: 'upper case and the tracing build\'s keys do nothing' },
        { program: 'quorvel', keys: ['t', 'r', 'r'], still: false, why: 'r again resumes the revolving' },
        { program: 'quorvel', keys: ['t'], still: false, why: 'the pieces revolve while the view stands' },
        { program: 'quorvel-trace', keys: ['t', 'm', 'z', 'r'], still: false,
            why: 'its pieces always revolve, r does nothing' },
    ];
    for (const { program, keys, still, why } of cases) {
        it(`${program}: ${keys.join(' ')} leaves the picture ${still ? 'still' : 'moving'} (${why})`, async () => {
            const { page, errors } = await OpenProgram(browser, PagePath(program), { frames: 4 });
            await WaitForFrames(page, 4);
            await page.locator('canvas').click();
            for (const key of keys) await page.keyboard.press(key);
            assert.equal(await StandsStill(page, 4), still);
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});

describe('Escape', () => {
    for (const program of ['quorvel', 'quorvel-trace']) {
        it(`${program}: ends the program, stops its frames and says so, without an error`, async () => {
            const { page, lines, errors } = await OpenProgram(browser, PagePath(program));
            await WaitForFrames(page, 5);
            await page.locator('canvas').click();
            await page.keyboard.press('Escape');
            await PollUntil(async () => (await page.evaluate(() => document.body.dataset.exitStatus)) === '0', 'the end');
            assert.match(await page.textContent('#status'), /ended \(exit status 0\)/);
            assert.equal(await FramesOverRefreshes(page, 30), 0);
            if (program === 'quorvel-trace') {
                // Every frame's lines were out before the end: none is cut short.
                assert.equal(lines.length, TraceLinesAfter((await FramesDrawn(page)) + 1));
            }
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});
