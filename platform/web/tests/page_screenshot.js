// Writes a screenshot of a program's whole page in headless Chromium, held
// at a given frame: the pictures of the page in docs/. With "phone" the page
// is seen as a phone shows it (390 by 844 CSS pixels, three device pixels to
// each, touch), and the picture is kept in CSS pixels. With "no-webgl" the
// browser offers no WebGL, and the picture is what the page says instead
// (there is no frame to wait for).
//   node platform/web/tests/page_screenshot.js PAGE FRAME OUTPUT.png [phone|no-webgl]
'use strict';

const path = require('node:path');
const { LaunchBrowser, OpenProgram, kPhone } = require('./browser');


async function Main() {
    const [pagePath, frame, output, screen] = process.argv.slice(2);
    const screens = { phone: kPhone, 'no-webgl': { args: ['--disable-webgl'] } };
    const browser = await LaunchBrowser(screens[screen] || {});
    try {
        const { page } = await OpenProgram(browser, pagePath, { frames: Number(frame) });
        if (screen === 'no-webgl')
            await page.waitForSelector('#no-webgl', { state: 'visible', timeout: 60000 });
        else
            await page.waitForFunction((n) => Module.framesDrawn >= n, Number(frame), { timeout: 60000 });
        // The page's view of the output is redrawn within a few refreshes.
        await page.evaluate(() => new Promise((resolve) => {
            let refreshes = 10;
            (function Wait() { if (--refreshes === 0) resolve(); else requestAnimationFrame(Wait); })();
        }));
        await page.screenshot({ path: path.resolve(output), fullPage: screen !== 'phone', scale: 'css' });
    } finally {
        await browser.close();
    }
}

Main().catch((error) => {
    console.error(error);
    process.exit(1);
});
