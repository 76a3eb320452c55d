// Writes a screenshot of a program's whole page in headless Chromium, held
// at a given frame: docs/install.md's picture of the page.
//   node tests/web/page_screenshot.js PAGE FRAME OUTPUT.png
'use strict';

const path = require('node:path');
const { LaunchBrowser, OpenProgram } = require('./browser');

async function Main() {
    const [pagePath, frame, output] = process.argv.slice(2);
    const browser = await LaunchBrowser();
    try {
        const { page } = await OpenProgram(browser, pagePath, { frames: Number(frame) });
        await page.waitForFunction((n) => Module.framesDrawn >= n, Number(frame), { timeout: 60000 });
        // The page's view of the output is redrawn on the next refresh.
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        await page.screenshot({ path: path.resolve(output), fullPage: true });
    } finally {
        await browser.close();
    }
}

Main().catch((error) => {
    console.error(error);
    process.exit(1);
});
