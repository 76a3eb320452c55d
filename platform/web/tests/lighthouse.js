// Lighthouse on the site folder as a static host serves it (on 127.0.0.1),
// with Debian's headless Chromium, for the browser tests and the benchmark:
// a phone's or a desktop's view of one page, scored by category. Like a
// static host, the server sends each file gzip-compressed to a browser that
// accepts it; the benchmark also scores the pages served as they are.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');
const { FindChromium, kQuietFlags, RunningAsRoot } = require('./browser');

// The types a static host gives the site's files: a service worker's script
// must come as JavaScript, or the browser refuses to register it.
const kTypes = {
    '.html': 'text/html; charset=utf-8', '.png': 'image/png', '.js': 'text/javascript; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
};
const kPages = ['index.html', 'quorvel.html', 'quorvel-trace.html'];
const kFormFactors = ['mobile', 'desktop'];

// Serves the files of one folder and nothing outside it, gzipped when the
// browser accepts that and compress is true.
function ServeFolder(folder, compress) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/\/$/, '/index.html');
        const file = path.join(folder, path.normalize(name));
        if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding' };
        let body = fs.readFileSync(file);
        if (compress && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
            body = zlib.gzipSync(body, { level: 9 });
            headers['Content-Encoding'] = 'gzip';
        }
        response.writeHead(200, headers).end(body);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The site folder served (compressed unless compress is false), a Chromium
// for Lighthouse to drive, and run(file, formFactor), which gives
// Lighthouse's result for one page.
async function StartLighthouse(folder, { compress = true } = {}) {
    const server = await ServeFolder(folder, compress);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-lighthouse-'));
    const chromium = await puppeteer.launch({
        executablePath: FindChromium(), headless: true, userDataDir: profile,
        args: [...kQuietFlags, ...(RunningAsRoot() ? ['--no-sandbox'] : [])],
    });
    const lighthouse = (await import('lighthouse')).default;
    const desktopConfig = (await import('lighthouse/core/config/desktop-config.js')).default;
    return {
        async run(file, formFactor, categories) {
            const port = Number(new URL(chromium.wsEndpoint()).port);
            const url = `http://127.0.0.1:${server.address().port}/${file}`;
            const flags = { port, output: 'json', logLevel: 'error', onlyCategories: categories };
            const { lhr } = await lighthouse(url, flags, formFactor === 'desktop' ? desktopConfig : undefined);
            return lhr;
        },
        async stop() {
            await chromium.close();
            server.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

// Each category's score out of 100.
function Scores(lhr) {
    return Object.fromEntries(Object.entries(lhr.categories).map(([id, { score }]) => [id, Math.round(score * 100)]));
}

module.exports = { ServeFolder, StartLighthouse, Scores, kPages, kFormFactors };
