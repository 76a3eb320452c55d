// The web platform's display lists and the exact bytes of known colours on a
// page of their own (probe/list_probe.cpp): every check it makes passes, and
// none is missed.
'use strict';

const assert = require('node:assert/strict');
const { it, before, after } = require('node:test');
const { LaunchBrowser, OpenProgram } = require('./browser');
const { PagePath, PollUntil } = require('./support');

let browser;
before(async () => { browser = await LaunchBrowser(); });
after(async () => { await browser.close(); });

it('display lists follow GL: compile, call, recompile, compile and execute, nesting, colours; known colours to the byte', async () => {
    const probe = await OpenProgram(browser, PagePath('quorvel-list-probe', 'QUORVEL_WEB_TEST_PAGES'));
    const { page, lines, errors } = probe;
    // A check that fails ends the wait at once, as does a page that stops.
    await PollUntil(() => {
        const failed = lines.find((line) => line.startsWith('not ok'));
        if (failed) throw new Error(failed);
        return lines.some((line) => line.startsWith('checks '));
    }, 'the end of the checks', probe);
    const results = lines.filter((line) => /^(not )?ok /.test(line));
    assert.deepEqual(results.filter((line) => line.startsWith('not ok')), []);
    assert.equal(`checks ${results.length}`, lines.find((line) => line.startsWith('checks ')));
    assert.ok(results.length >= 17, `${results.length} checks`);
    assert.equal(results.filter((line) => line.includes('exact colour') || / levels\)$/.test(line)).length, 5);
    // The probe reads each check's pixel back at once, which makes Chromium's
    // GL warn, now and then, that the read waited for the drawing: a notice of
    // the probe's own way of checking, which the programs' pages never take.
    assert.deepEqual(errors.filter((error) => !/GPU stall due to ReadPixels/.test(error)), []);
    await page.close();
});
