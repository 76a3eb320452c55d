// Lighthouse on the site folder as a static host serves it (on 127.0.0.1):
// both pages and the index, as a phone and as a desktop sees them.
// Accessibility, best practices and SEO must score full marks, and the test
// names every audit that failed; performance varies with the machine's load,
// so it is reported, not judged.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');
const puppeteer = require('puppeteer-core');
const { FindChromium, kQuietFlags } = require('./browser');
const { SiteFolder } = require('./support');

const kJudged = ['accessibility', 'best-practices', 'seo'];
const kTypes = { '.html': 'text/html; charset=utf-8', '.png': 'image/png' };

// Serves the files of one folder and nothing outside it.
function ServeFolder(folder) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/\/$/, '/index.html');
        const file = path.join(folder, path.normalize(name));
        if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server, chromium, profile, lighthouse, desktopConfig;
before(async () => {
    server = await ServeFolder(SiteFolder());
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-lighthouse-'));
    const runningAsRoot = typeof process.getuid === 'function' && process.getuid() === 0;
    chromium = await puppeteer.launch({
        executablePath: FindChromium(), headless: true, userDataDir: profile,
        args: [...kQuietFlags, ...(runningAsRoot ? ['--no-sandbox'] : [])],
    });
    lighthouse = (await import('lighthouse')).default;
    desktopConfig = (await import('lighthouse/core/config/desktop-config.js')).default;
});
after(async () => {
    await chromium?.close();
    server?.close();
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// The audits of a category that did not pass, with their titles.
function FailedAudits(result, category) {
    return result.categories[category].auditRefs
        .filter((ref) => ref.weight > 0 && result.audits[ref.id].score !== null && result.audits[ref.id].score < 1)
        .map((ref) => `${ref.id} (${result.audits[ref.id].title})`);
}

describe('Lighthouse', () => {
    for (const formFactor of ['mobile', 'desktop']) {
        for (const file of ['index.html', 'quorvel.html', 'quorvel-trace.html']) {
            it(`${file} on ${formFactor}: accessibility, best practices and SEO at 100`, async (t) => {
                const port = Number(new URL(chromium.wsEndpoint()).port);
                const url = `http://127.0.0.1:${server.address().port}/${file}`;
                const flags = { port, output: 'json', logLevel: 'error', onlyCategories: ['performance', ...kJudged] };
                const { lhr } = await lighthouse(url, flags, formFactor === 'desktop' ? desktopConfig : undefined);
                assert.equal(lhr.runtimeError, undefined, JSON.stringify(lhr.runtimeError));
                const scores = Object.fromEntries(Object.entries(lhr.categories).map(([id, { score }]) => [id, Math.round(score * 100)]));
                t.diagnostic(`${file} ${formFactor}: ${JSON.stringify(scores)}`);
                const failed = kJudged.flatMap((category) => FailedAudits(lhr, category));
                assert.deepEqual(failed, [], `audits failed: ${failed.join(', ')}`);
                for (const category of kJudged) assert.equal(scores[category], 100, category);
            });
        }
    }
});
