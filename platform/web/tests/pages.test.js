// The pages in headless Chromium: window title, canvas, console output and
// its view on the page, the keys and their buttons, Pause, and Escape, for
// both programs.
'use strict';

const assert = require('node:assert/strict');
const { describe, it, before, after } = require('node:test');
const { LaunchBrowser, OpenProgram } = require('./browser');
const { CompareFrames } = require('./images');
const {
    PagePath, expected, Printed, PollUntil, CountReaches, FramesDrawn, WaitForFrames, FramesOverRefreshes, HoldAt,
    CanvasPicture, FrameAfter, TraceLinesAfter,
} = require('./support');

const kLinesShown = 200;  // the page's view of the output keeps this many

let browser;
before(async () => { browser = await LaunchBrowser(); });
after(async () => { await browser.close(); });

function Status(page) {
    return page.textContent('#status');
}

describe('the viewer page', () => {
    it('has the window title, an 800 by 600 canvas, and the banner on the console and the page', async () => {
        const program = await OpenProgram(browser, PagePath('quorvel'));
        const { page, lines, errors } = program;
        await WaitForFrames(program, 3);
        assert.equal(await page.title(), expected.windowTitle);
        const canvas = await page.evaluate(() => {
            const element = document.getElementById('canvas');
            const box = element.getBoundingClientRect();
            return [element.width, element.height, box.width, box.height];
        });
        assert.deepEqual(canvas, [800, 600, 800, 600]);
        assert.equal(Printed(lines), expected.banner);
        await PollUntil(async () => (await page.textContent('#output')) === expected.banner, 'the banner on the page', program);
        assert.match(await Status(page), /^Running\./);
        // What assistive technology is told: the picture is an image with a
        // label, and the status line is read out when it changes.
        assert.deepEqual(await page.evaluate(() => [canvas.getAttribute('role'), canvas.getAttribute('aria-label').length > 20,
            document.getElementById('status').getAttribute('aria-live')]), ['img', true, 'polite']);
        assert.deepEqual(errors, []);
        await page.close();
    });
});

describe('the tracing build page', () => {
    it('prints its start-up lines and then whole 65-line blocks, and shows only the latest lines', async () => {
        const frames = 30;
        const program = await OpenProgram(browser, PagePath('quorvel-trace'), { frames });
        const { page, lines, errors } = program;
        await WaitForFrames(program, frames);
        // The first compile is made at start-up, one more by every frame.
        await PollUntil(CountReaches(lines, TraceLinesAfter(frames + 1), 'lines'), 'the trace of every frame', program);
        const printed = Printed(lines);
        assert.equal(printed, expected.traceStartup + expected.traceBlock.repeat(frames + 1));
        const latest = lines.slice(-kLinesShown).map((line) => line + '\n').join('');
        await PollUntil(async () => (await page.textContent('#output')) === latest, 'the latest lines on the page', program);
        assert.deepEqual(errors, []);
        await page.close();
    });
});

describe('the key buttons', () => {
    const cases = [
        { program: 'quorvel', keys: ['t', 'r', 'Escape'] },
        { program: 'quorvel-trace', keys: ['m', 't', 'z', 'Escape'] },
    ];
    for (const { program, keys } of cases) {
        it(`${program}: one button per key (${keys.join(' ')}), each labelled and at least 48 by 48`, async () => {
            const opened = await OpenProgram(browser, PagePath(program), { frames: 2 });
            await WaitForFrames(opened, 2);
            const buttons = await opened.page.$$eval('#controls button[aria-keyshortcuts]', (all) => all.map((button) => {
                const box = button.getBoundingClientRect();
                return { key: button.getAttribute('aria-keyshortcuts'), text: button.textContent, width: box.width, height: box.height };
            }));
            assert.deepEqual(buttons.map((button) => button.key), keys);
            for (const { key, text, width, height } of buttons) {
                assert.ok(text.startsWith(key) && text.length > key.length + 5, `the ${key} button says what it does: "${text}"`);
                assert.ok(width >= 48 && height >= 48, `the ${key} button is ${width} by ${height}`);
            }
            await opened.page.close();
        });
    }
});

// Whether the picture stands still after the keys, held at frames. The
// frames right after a key still show the list compiled before it, so a few
// pass first; and the figure bobs by a hair every other frame, so the two
// frames compared are an even number apart.
async function StandsStill(program, afterKeys) {
    await HoldAt(program, afterKeys + 6);
    const before = await CanvasPicture(program.page);
    await HoldAt(program, afterKeys + 10);
    const afterwards = await CanvasPicture(program.page);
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
            const opened = await OpenProgram(browser, PagePath(program), { frames: 4 });
            await WaitForFrames(opened, 4);
            await opened.page.locator('canvas').click();
            for (const key of keys) await opened.page.keyboard.press(key);
            assert.equal(await StandsStill(opened, 4), still);
            assert.deepEqual(opened.errors, []);
            await opened.page.close();
        });
    }
});

describe('a button does what its key does', () => {
    const cases = [
        { program: 'quorvel', keys: ['t'], press: 'click' },
        { program: 'quorvel', keys: ['r'], press: 'click' },
        { program: 'quorvel', keys: ['t', 'r'], press: 'keyboard' },
        { program: 'quorvel-trace', keys: ['t'], press: 'click' },
        { program: 'quorvel-trace', keys: ['m'], press: 'keyboard' },
        // The swing of the axis does not show in the picture: z only rides along.
        { program: 'quorvel-trace', keys: ['m', 'z'], press: 'click' },
    ];
    // The frame with no key pressed, once per program.
    const untouchedFrames = new Map();
    async function Untouched(program) {
        if (!untouchedFrames.has(program)) untouchedFrames.set(program, await FrameAfter(browser, program, [], 'keys'));
        return untouchedFrames.get(program);
    }
    for (const { program, keys, press } of cases) {
        it(`${program}: ${keys.join(' ')} pressed by ${press === 'click' ? 'mouse' : 'Tab and Enter'}`, async () => {
            const byButtons = await FrameAfter(browser, program, keys, press);
            const byKeys = await FrameAfter(browser, program, keys, 'keys');
            const untouched = await Untouched(program);
            assert.equal(CompareFrames(byButtons, byKeys).differing, 0, 'the same frame as after the keys');
            assert.ok(CompareFrames(byKeys, untouched).differing > 0, 'the keys changed the frame');
        });
    }
});

describe('Pause and Play', () => {
    it('Pause holds the frames and says so, Play lets them go on', async () => {
        const program = await OpenProgram(browser, PagePath('quorvel'));
        const { page, errors } = program;
        await WaitForFrames(program, 3);
        await page.click('#controls button:not([aria-keyshortcuts])');
        assert.match(await Status(page), /^Paused/);
        await FramesOverRefreshes(page, 2);
        assert.equal(await FramesOverRefreshes(page, 20), 0);
        assert.equal(await page.textContent('#controls button:not([aria-keyshortcuts])'), 'Play');
        await page.click('#controls button:not([aria-keyshortcuts])');
        assert.match(await Status(page), /^Running\./);
        assert.ok(await FramesOverRefreshes(page, 20) >= 18);
        assert.deepEqual(errors, []);
        await page.close();
    });
});

describe('a page held by its address', () => {
    it('?frames=N says that the picture is held at frame N, offers Play, and Play lets the frames go on', async () => {
        const program = await OpenProgram(browser, PagePath('quorvel'), { frames: 12 });
        const { page, errors } = program;
        await WaitForFrames(program, 12);
        assert.equal(await FramesOverRefreshes(page, 10), 0);
        assert.equal(await Status(page), 'The picture is held at frame 12, as the address asks (?frames=12): press Play to go on.');
        const play = page.locator('#controls button:not([aria-keyshortcuts])');
        assert.equal(await play.textContent(), 'Play');
        await play.click();
        assert.match(await Status(page), /^Running\./);
        assert.ok(await FramesOverRefreshes(page, 20) >= 18);
        assert.equal(await play.textContent(), 'Pause');
        assert.deepEqual(errors, []);
        await page.close();
    });
});

describe('Escape', () => {
    const cases = [
        { program: 'quorvel', by: 'key' }, { program: 'quorvel', by: 'button' },
        { program: 'quorvel-trace', by: 'key' }, { program: 'quorvel-trace', by: 'button' },
    ];
    for (const { program, by } of cases) {
        it(`${program}: Escape by ${by} ends the program, stops its frames, keeps the picture and says so`, async () => {
            const opened = await OpenProgram(browser, PagePath(program), { frames: 8 });
            const { page, lines, errors } = opened;
            await HoldAt(opened, 8);
            const held = await CanvasPicture(page);
            if (by === 'key') {
                await page.locator('canvas').click();
                await page.keyboard.press('Escape');
            } else {
                await page.click('button[aria-keyshortcuts="Escape"]');
            }
            await PollUntil(async () => (await page.evaluate(() => document.body.dataset.exitStatus)) === '0', 'the end', opened);
            assert.match(await Status(page), /ended \(exit status 0\)/);
            await page.evaluate(() => { Module.frameLimit = 0; });
            assert.equal(await FramesOverRefreshes(page, 30), 0);
            assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [800, 600]);
            assert.equal(CompareFrames(held, await CanvasPicture(page)).differing, 0, 'the last picture stays');
            if (program === 'quorvel-trace') {
                // Every frame's lines were out before the end: none is cut short.
                assert.equal(lines.length, TraceLinesAfter((await FramesDrawn(page)) + 1));
            }
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});
