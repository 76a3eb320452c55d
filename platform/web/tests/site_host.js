// The site folder on a static host of the tests' own: a folder that the
// site is published into under a path of its own (not the host's root, as
// on a project's pages), served on 127.0.0.1 by the test server until the
// host is closed; and a changed release of the site, as the build would
// make it, for publishing over the old one.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { ServeFolder } = require('./lighthouse');
const { Setting } = require('./support');

const kSitePath = 'apps/quorvel/';

async function StartHost() {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-host-'));
    const server = await ServeFolder(root);
    let open = true;
    return {
        url: `http://127.0.0.1:${server.address().port}/${kSitePath}`,
        // Copies a site folder's files over what the host has.
        publish(folder) {
            fs.cpSync(folder, path.join(root, kSitePath), { recursive: true });
        },
        // The host goes away: it takes no more connections and drops the open ones.
        close() {
            if (!open) return;
            open = false;
            server.close();
            server.closeAllConnections();
        },
        remove() {
            this.close();
            fs.rmSync(root, { recursive: true, force: true });
        },
    };
}

// What the site's service worker keeps, and the version that names its cache.
function WorkerFacts(folder) {
    const worker = fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8');
    const files = worker.match(/^const kFiles = \[(.*)\];$/m);
    const version = worker.match(/^const kVersion = '([0-9a-f]+)';$/m);
    if (!files || !version) throw new Error('the service worker names no files or no version');
    return { files: files[1].split(', ').map((quoted) => quoted.slice(1, -1)), version: version[1] };
}

// A copy of the site folder with the index's heading changed and the worker
// written again from its template by the build's own script, in scratch.
function ChangedSite(site, scratch, heading) {
    const changed = path.join(scratch, 'changed-site');
    fs.cpSync(site, changed, { recursive: true });
    const index = path.join(changed, 'index.html');
    const text = fs.readFileSync(index, 'utf8');
    if (!text.includes('<h1>Quorvel</h1>')) throw new Error('the index has no <h1>Quorvel</h1> to change');
    fs.writeFileSync(index, text.replace('<h1>Quorvel</h1>', `<h1>${heading}</h1>`));
    const app = path.resolve(__dirname, '..', 'app');
    execFileSync(Setting('QUORVEL_CMAKE'), [`-DSITE=${changed}`, `-DTEMPLATE=${path.join(app, 'service-worker.js.in')}`,
        `-DFILES=${WorkerFacts(site).files.join(',')}`, '-P', path.join(app, 'service-worker.cmake')], { stdio: 'inherit' });
    return changed;
}

// Whether the page is controlled by a service worker, once its registration
// is active.
async function Controlled(page) {
    return page.evaluate(() => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null));
}

module.exports = { StartHost, WorkerFacts, ChangedSite, Controlled };
