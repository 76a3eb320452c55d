// Frames drawn per frame shown by the web pages in headless Chromium, counted
// at the WebGL level from outside the program: every frame begins with one
// clear of the canvas, and each display refresh shows the last frame drawn
// before it. Prints one line per page: name, display refreshes counted,
// refreshes that showed a new frame, frames drawn, the page's JavaScript
// heap in use after a garbage collection before and after those refreshes,
// in bytes, and the main thread's task time per frame drawn over them, in
// milliseconds (the DevTools protocol's TaskDuration), all after a warm-up of
// 300 frames.
//   node bench/web_frames.js REFRESHES PAGE...
'use strict';

const path = require('node:path');
const { LaunchBrowser } = require('../platform/web/tests/browser');

const kWarmUpFrames = 300;

// Counts clears and refreshes from before the page's own scripts run.
function CountClearsAndRefreshes() {
    const counts = { clears: 0 };
    window.quorvelCounts = counts;
    const clear = WebGLRenderingContext.prototype.clear;
    WebGLRenderingContext.prototype.clear = function (mask) {
        ++counts.clears;
        return clear.call(this, mask);
    };
}

function MeasureRefreshes(refreshes) {
    return new Promise((resolve) => {
        const counts = window.quorvelCounts;
        let seen = 0, shown = 0, drawn = 0;
        let lastClears = counts.clears;
        function Tick() {
            // The frames drawn since the last refresh; the last of them shows.
            const fresh = counts.clears - lastClears;
            lastClears = counts.clears;
            if (seen > 0) {
                drawn += fresh;
                if (fresh > 0) ++shown;
            }
            if (seen++ === refreshes) resolve({ refreshes, shown, drawn });
            else requestAnimationFrame(Tick);
        }
        requestAnimationFrame(Tick);
    });
}

async function Metric(devtools, name) {
    await devtools.send('Performance.enable');
    const { metrics } = await devtools.send('Performance.getMetrics');
    return metrics.find((metric) => metric.name === name).value;
}

async function HeapInUse(devtools) {
    await devtools.send('HeapProfiler.collectGarbage');
    return Metric(devtools, 'JSHeapUsedSize');
}

async function Main() {
    const [refreshes, ...pages] = process.argv.slice(2);
    const browser = await LaunchBrowser();
    await browser.context.addInitScript(CountClearsAndRefreshes);
    try {
        for (const page of pages) {
            const tab = await browser.context.newPage();
            await tab.goto(`file://${path.resolve(page)}`);
            // The heap settles over the first few hundred frames (compiled code, caches).
            await tab.waitForFunction((n) => window.quorvelCounts.clears >= n, kWarmUpFrames, { timeout: 60000 });
            const devtools = await browser.context.newCDPSession(tab);
            const heapBefore = await HeapInUse(devtools);
            const taskSecondsBefore = await Metric(devtools, 'TaskDuration');
            const result = await tab.evaluate(MeasureRefreshes, Number(refreshes));
            const taskMs = 1000 * (await Metric(devtools, 'TaskDuration') - taskSecondsBefore);
            const heapAfter = await HeapInUse(devtools);
            console.log(path.basename(page, '.html'), result.refreshes, result.shown, result.drawn, heapBefore, heapAfter,
                (taskMs / result.drawn).toFixed(3));
            await tab.close();
        }
    } finally {
        await browser.close();
    }
}

Main().catch((error) => {
    console.error(error);
    process.exit(1);
});
