// The time from navigation to the first frame drawn by each web page in
// headless Chromium, with the CPU slowed four times as a slow phone's (the
// DevTools protocol's Emulation.setCPUThrottlingRate): a fresh tab opens
// the page from disk, and the first frame counts as drawn when the task
// that cleared the canvas for it has run to its end (the frame's draw and
// swap come in the same task). Prints one line per page: its name and the
// median of the runs, in milliseconds, then each run's.
//   node bench/web_first_frame.js RUNS PAGE...
'use strict';

const path = require('node:path');
const { LaunchBrowser } = require('../platform/web/tests/browser');
const { Median } = require('./median');

const kThrottling = 4;

// Notes the end of the task of the first canvas clear, before the page's
// own scripts run.
function TimeFirstFrame() {
    const clear = WebGLRenderingContext.prototype.clear;
    WebGLRenderingContext.prototype.clear = function (mask) {
        if (window.quorvelFirstFrameMs === undefined) {
            window.quorvelFirstFrameMs = null;
            queueMicrotask(() => { window.quorvelFirstFrameMs = performance.now(); });
        }
        return clear.call(this, mask);
    };
}

async function Main() {
    const [runs, ...pages] = process.argv.slice(2);
    const browser = await LaunchBrowser();
    await browser.context.addInitScript(TimeFirstFrame);
    try {
        for (const page of pages) {
            const times = [];
            for (let run = 0; run < Number(runs); ++run) {
                const tab = await browser.context.newPage();
                const devtools = await browser.context.newCDPSession(tab);
                await devtools.send('Emulation.setCPUThrottlingRate', { rate: kThrottling });
                await tab.goto(`file://${path.resolve(page)}`);
                const handle = await tab.waitForFunction(() => window.quorvelFirstFrameMs, null, { timeout: 60000 });
                times.push(await handle.jsonValue());
                await tab.close();
            }
            console.log(path.basename(page, '.html'), Median(times).toFixed(0), ...times.map((ms) => ms.toFixed(0)));
        }
    } finally {
        await browser.close();
    }
}

Main().catch((error) => {
    console.error(error);
    process.exit(1);
});
