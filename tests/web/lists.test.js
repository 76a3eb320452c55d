// The web platform's display lists on a page of their own
// (probe/list_probe.cpp): every check it makes passes, and none is missed.
'use strict';

const assert = require('node:assert/strict');
const { it, before, after } = require('node:test');
const { LaunchBrowser, OpenProgram } = require('./browser');
const { PagePath, PollUntil } = require('./support');

let browser;
before(async () => { browser = await LaunchBrowser(); });
after(async () => { await browser.close(); });

it('display lists follow GL: compile, call, recompile, compile and execute, nesting, colours', async () => {
    const { page, lines, errors } = await OpenProgram(browser, PagePath('quorvel-list-probe', 'QUORVEL_WEB_TEST_PAGES'));
    await PollUntil(() => lines.some((line) => line.startsWith('checks ')), 'the end of the checks');
    const results = lines.filter((line) => /^(not )?ok /.test(line));
    assert.deepEqual(results.filter((line) => line.startsWith('not ok')), []);
    assert.equal(`checks ${results.length}`, lines.find((line) => line.startsWith('checks ')));
    assert.ok(results.length >= 12, `${results.length} checks`);
    assert.deepEqual(errors, []);
    await page.close();
});
