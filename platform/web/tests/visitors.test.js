// The pages as visitors meet them beyond a desktop browser: a phone's
// screen and touch, a narrow window, a browser without WebGL or without
// JavaScript, and one that asks for reduced motion.
'use strict';

const assert = require('node:assert/strict');
const { describe, it, after } = require('node:test');
const { LaunchBrowser, OpenProgram, kPhone } = require('./browser');
const { CompareFrames } = require('./images');
const {
    PagePath, PollUntil, WaitForFrames, FramesOverRefreshes, HoldAt, CanvasPicture, BufferOnScreen, BufferSize, AssertDesktopFrame,
    FrameAfter, DesktopFrame,
} = require('./support');

const kBackground = [26, 26, 26];

const browsers = new Map();
after(async () => { for (const browser of browsers.values()) await browser.close(); });

// One browser per kind of visitor, started when first needed.
async function BrowserOf(kind, options) {
    if (!browsers.has(kind)) browsers.set(kind, await LaunchBrowser(options));
    return browsers.get(kind);
}

// The box around every pixel that is not the background, and the share of
// the picture that the figure covers.
function FigureBox(picture) {
    let left = picture.width, top = picture.height, right = -1, bottom = -1, covered = 0;
    for (let y = 0; y < picture.height; ++y) {
        for (let x = 0; x < picture.width; ++x) {
            const i = (y * picture.width + x) * 3;
            if (kBackground.every((value, c) => Math.abs(picture.rgb[i + c] - value) <= 2)) continue;
            ++covered;
            left = Math.min(left, x), right = Math.max(right, x);
            top = Math.min(top, y), bottom = Math.max(bottom, y);
        }
    }
    return { left, top, right, bottom, share: covered / (picture.width * picture.height) };
}

async function Layout(page) {
    return page.evaluate(() => {
        const box = canvas.getBoundingClientRect();
        return {
            pageWidth: document.documentElement.scrollWidth, viewWidth: window.innerWidth,
            cssWidth: box.width, cssHeight: box.height, width: canvas.width, height: canvas.height,
        };
    });
}

// The layout once the page has had the browser's new viewport (its width
// and pixel ratio) for two display refreshes: the page fits its canvas in
// the resize and resolution events, which come before a refresh's frame
// callbacks, so a wrong size is the page's answer, not a size on the way.
async function LayoutAfterViewport(opened, cssWidth, ratio) {
    await PollUntil(() => opened.page.evaluate(([width, r]) => window.innerWidth === width && window.devicePixelRatio === r,
        [cssWidth, ratio]), `the browser's viewport ${cssWidth} CSS pixels wide at ${ratio}`, opened);
    await FramesOverRefreshes(opened.page, 2);
    return Layout(opened.page);
}

// The whole figure lies inside the picture, where it lies at 800 by 600,
// scaled: the same box in fractions of the picture, the same share covered.
function AssertWholeFigure(picture, reference) {
    const box = FigureBox(picture), expected = FigureBox(reference);
    assert.ok(box.left > 0 && box.top > 0 && box.right < picture.width - 1 && box.bottom < picture.height - 1,
        `the figure ${JSON.stringify(box)} stays inside the ${picture.width} by ${picture.height} picture`);
    for (const [side, extent] of [['left', 'width'], ['right', 'width'], ['top', 'height'], ['bottom', 'height']]) {
        const at = box[side] / picture[extent], was = expected[side] / reference[extent];
        assert.ok(Math.abs(at - was) < 0.01, `the figure's ${side} side at ${at} of the picture, at 800 by 600 ${was}`);
    }
    assert.ok(Math.abs(box.share - expected.share) < 0.02 * expected.share,
        `the figure covers ${box.share} of the picture, at 800 by 600 ${expected.share}`);
}

describe('on a phone (390 by 844, three device pixels to the CSS pixel, touch)', () => {
    it('the canvas fills the width at 4:3 in device pixels, with no sideways scrolling, and turns with the phone', async () => {
        const phone = await BrowserOf('phone', kPhone);
        // Frame 40 has the whole figure inside the window.
        const opened = await OpenProgram(phone, PagePath('quorvel'), { frames: 40 });
        await HoldAt(opened, 40);
        // 1170 device pixels wide, 877.5 rounded high, and the box 878/3 CSS
        // pixels high, to layout's nearest 64th.
        const upright = await Layout(opened.page);
        assert.deepEqual(upright, { pageWidth: 390, viewWidth: 390, cssWidth: 390, cssHeight: 292 + 43 / 64, width: 1170, height: 878 });
        const desktop = await BrowserOf('desktop', {});
        const reference = await OpenProgram(desktop, PagePath('quorvel'), { frames: 40 });
        await HoldAt(reference, 40);
        const referencePicture = await CanvasPicture(reference.page);
        await reference.page.close();
        AssertWholeFigure(await CanvasPicture(opened.page), referencePicture);

        // Turned on its side, the canvas is as wide as the page allows.
        await opened.page.setViewportSize({ width: 844, height: 390 });
        const turned = await LayoutAfterViewport(opened, 844, 3);
        assert.deepEqual([turned.pageWidth, turned.cssWidth, turned.width, turned.height], [844, 800, 2400, 1800]);
        // The held page drew one frame more for the new window.
        assert.equal(await opened.page.evaluate(() => Module.framesDrawn), 41);
        assert.deepEqual(opened.errors, []);
        await opened.page.close();
    });

    it('no sideways scrolling at 320 CSS pixels wide, on either page', async () => {
        const phone = await BrowserOf('phone', kPhone);
        for (const program of ['quorvel', 'quorvel-trace']) {
            const opened = await OpenProgram(phone, PagePath(program), { frames: 30 });
            await opened.page.setViewportSize({ width: 320, height: 640 });
            await HoldAt(opened, 30);
            const layout = await Layout(opened.page);
            assert.equal(layout.pageWidth, 320, `${program}: the page is ${layout.pageWidth} wide`);
            assert.equal(layout.cssWidth, 320);
            await opened.page.close();
        }
    });

    const cases = [
        { program: 'quorvel', keys: ['t', 'r'] },
        { program: 'quorvel-trace', keys: ['m', 't', 'z'] },
    ];
    for (const { program, keys } of cases) {
        it(`${program}: a tap on ${keys.join(', ')} does what the keys do, and a tap on Escape ends it`, async () => {
            const phone = await BrowserOf('phone', kPhone);
            const byTaps = await FrameAfter(phone, program, keys, 'tap');
            const byKeys = await FrameAfter(phone, program, keys, 'keys');
            assert.equal(CompareFrames(byTaps, byKeys).differing, 0);
            const opened = await OpenProgram(phone, PagePath(program), { frames: 3 });
            await HoldAt(opened, 3);
            await opened.page.tap('button[aria-keyshortcuts="Escape"]');
            await PollUntil(async () => (await opened.page.evaluate(() => document.body.dataset.exitStatus)) === '0', 'the end', opened);
            assert.deepEqual(opened.errors, []);
            await opened.page.close();
        });
    }
});

describe('exact on the screen\'s pixels', () => {
    it('at every width and pixel ratio the canvas\'s box covers the buffer\'s device pixels, following each change', async () => {
        assert.deepEqual(BufferSize(390, 3), { width: 1170, height: 878 });
        assert.deepEqual(BufferSize(412, 2.625), { width: 1081, height: 811 });
        const desktop = await BrowserOf('desktop', {});
        const opened = await OpenProgram(desktop, PagePath('quorvel'), { frames: 2 });
        await HoldAt(opened, 2);
        // The ratio changes on the open page, as on zooming or moving the
        // window to another screen.
        const session = await opened.page.context().newCDPSession(opened.page);
        for (const ratio of [1, 1.5, 2, 2.625, 3]) {
            for (const cssWidth of [320, 360, 390, 412, 768, 800]) {
                await session.send('Emulation.setDeviceMetricsOverride', { width: cssWidth, height: 900, deviceScaleFactor: ratio, mobile: false });
                const buffer = BufferSize(cssWidth, ratio);
                const at = `${cssWidth} CSS pixels at ${ratio}`;
                const layout = await LayoutAfterViewport(opened, cssWidth, ratio);
                assert.deepEqual([layout.width, layout.height], [buffer.width, buffer.height], `${at}: the buffer`);
                assert.ok(Math.abs(layout.cssWidth * ratio - buffer.width) <= 0.02, `${at}: the box is ${layout.cssWidth * ratio} device pixels wide`);
                assert.ok(Math.abs(layout.cssHeight * ratio - buffer.height) <= 0.02, `${at}: the box is ${layout.cssHeight * ratio} device pixels high`);
                assert.equal(layout.pageWidth, cssWidth, `${at}: no sideways scrolling`);
            }
        }
        await session.detach();
        assert.deepEqual(opened.errors, []);
        await opened.page.close();
    });

    // A ratio emulated by the driver is applied to whole CSS pixels of the
    // canvas's box, so Chromium resamples a buffer of 878 rows into 879 there
    // whatever the box; a browser started at a ratio of 3 lays the page out in
    // device pixels, as a phone's does, and shows the buffer as it is.
    it('on a phone 390 CSS pixels wide at a ratio of 3, frame 40 is the desktop\'s drawn at 1170 by 878 but on polygon edges', async (t) => {
        const phone = await BrowserOf('ratio of 3', { viewport: null, args: ['--force-device-scale-factor=3'] });
        const opened = await OpenProgram(phone, PagePath('quorvel'), {
            frames: 40,
            async prepare(page) {
                const session = await page.context().newCDPSession(page);
                await session.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 0, mobile: true });
            },
        });
        await HoldAt(opened, 40);
        assert.deepEqual(await opened.page.evaluate(() => [window.devicePixelRatio, Module.framesDrawn]), [3, 40]);
        const web = await BufferOnScreen(opened.page);
        assert.deepEqual(opened.errors, []);
        await opened.page.close();
        assert.deepEqual([web.width, web.height], [1170, 878]);
        // The tolerance of the pages' frames at 800 by 600.
        AssertDesktopFrame(t, web, DesktopFrame('quorvel', 40, { width: 1170, height: 878 }));
    });
});

describe('failures said plainly', () => {
    for (const program of ['quorvel', 'quorvel-trace']) {
        it(`${program}: without WebGL the page says it needs WebGL and that the program could not start`, async () => {
            const noWebGL = await BrowserOf('no WebGL', { args: ['--disable-webgl'] });
            const opened = await OpenProgram(noWebGL, PagePath(program));
            const { page } = opened;
            await PollUntil(async () => (await page.evaluate(() => document.body.dataset.state)) === 'failed', 'the failure');
            assert.equal(await page.textContent('#status'), 'The program could not start: this browser offers no WebGL.');
            assert.ok(await page.isVisible('#no-webgl'));
            assert.match(await page.textContent('#no-webgl'), /needs? WebGL|with WebGL/);
            assert.ok(await page.isHidden('canvas'));
            assert.ok(await page.isHidden('#controls'));
            assert.deepEqual(opened.errors, []);
            await page.close();
        });
    }

    it('without JavaScript the page says it needs JavaScript, and says nothing of loading', async () => {
        const noScript = await BrowserOf('no JavaScript', { javaScriptEnabled: false });
        const page = await noScript.context.newPage();
        await page.goto(`file://${PagePath('quorvel')}`);
        assert.match(await page.innerText('main'), /JavaScript, which is turned off/);
        assert.ok(await page.isHidden('#status'));
        await page.close();
    });

    it('an error thrown by the program is said on the status line', async () => {
        const desktop = await BrowserOf('desktop', {});
        const opened = await OpenProgram(desktop, PagePath('quorvel'));
        await WaitForFrames(opened, 2);
        // A failure inside the frame loop, as a runtime abort would be.
        await opened.page.evaluate(() => { Module.onFrameDrawn = () => { throw new Error('broken frame'); }; });
        await PollUntil(async () => (await opened.page.evaluate(() => document.body.dataset.state)) === 'failed', 'the failure');
        assert.match(await opened.page.textContent('#status'), /^The program failed: .*broken frame/);
        await opened.page.close();
    });
});

describe('reduced motion', () => {
    it('the page holds after its first frame, says so and offers Play, which sets the figure moving', async () => {
        const still = await BrowserOf('reduced motion', { reducedMotion: 'reduce' });
        const opened = await OpenProgram(still, PagePath('quorvel'));
        const { page } = opened;
        await WaitForFrames(opened, 1);
        assert.equal(await FramesOverRefreshes(page, 20), 0);
        assert.equal(await page.evaluate(() => Module.framesDrawn), 1);
        assert.match(await page.textContent('#status'), /reduced motion.*Play/);
        const play = page.locator('#controls button:not([aria-keyshortcuts])');
        assert.equal(await play.textContent(), 'Play');
        await play.click();
        assert.ok(await FramesOverRefreshes(page, 20) >= 18);
        assert.deepEqual(opened.errors, []);
        await page.close();
    });
});
