// The site folder as an app in headless Chromium, served on 127.0.0.1 under
// a path of its own: every page installable, with the manifest's fields and
// the site's id; installed and uninstalled into a scratch home; a new
// release published over the old one; and every page drawing with the host
// gone. From disk, and as a single page served alone, the pages ask for no
// manifest and register no worker. Every page, from disk and over http,
// logs no error and no warning (OpenProgram counts them as errors). And the
// app's icons.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');
const { PNG } = require('pngjs');
const { LaunchBrowser, OpenProgram } = require('./browser');
const { SiteFolder, PagePath, PollUntil, WaitForFrames } = require('./support');
const { StartHost, WorkerFacts, ChangedSite, Controlled } = require('./site_host');

const kPrograms = ['quorvel', 'quorvel-trace'];
const kPages = ['index.html', ...kPrograms.map((program) => `${program}.html`)];

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-app-'));
let browser;
before(async () => {
    // Where an installed app's desktop entry and icons go.
    const home = path.join(scratch, 'home');
    fs.mkdirSync(home);
    browser = await LaunchBrowser({
        offline: false,
        env: { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, 'share'), XDG_CONFIG_HOME: path.join(home, 'config') },
    });
});
after(async () => {
    await browser?.close();
    fs.rmSync(scratch, { recursive: true, force: true });
});

// Counts the page's calls to register a service worker (window.registrations),
// before any script of the page runs.
function CountRegistrations(page) {
    return page.addInitScript(() => {
        window.registrations = 0;
        const register = ServiceWorkerContainer.prototype.register;
        ServiceWorkerContainer.prototype.register = function (...args) {
            ++window.registrations;
            return register.apply(this, args);
        };
    });
}

// Opens one of the site's pages, its registrations counted, once loaded: a
// program's drawing its first frames.
async function OpenSitePage(address, file, frames = 3) {
    const program = file !== 'index.html';
    const opened = await OpenProgram(browser, address, { frames: program ? frames : undefined, prepare: CountRegistrations });
    await opened.page.waitForLoadState('load');
    if (program) await WaitForFrames(opened, frames);
    return opened;
}

function RegistrationCalls(page) {
    return page.evaluate(() => window.registrations);
}

function ManifestLinks(page) {
    return page.evaluate(() => document.querySelectorAll('link[rel="manifest"]').length);
}

function Registrations(page) {
    return page.evaluate(() => navigator.serviceWorker.getRegistrations().then((all) => all.length));
}

// What a phone's home screen reads from a page of the site besides the
// manifest: the icon, the name under it, and the colour of the status bar.
async function AssertHomeScreenLines(page) {
    assert.deepEqual(await page.evaluate(() => [
        document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute('href'),
        document.querySelector('meta[name="apple-mobile-web-app-title"]')?.content,
        document.querySelector('meta[name="apple-mobile-web-app-status-bar-style"]')?.content,
        document.querySelector('meta[name="theme-color"]')?.content,
    ]), ['apple-touch-icon.png', 'Quorvel', 'black', '#000000']);
}

// A program's page in the site: its heading, and a link back to the
// site's index that leads there.
const kHeadings = { 'quorvel.html': 'The viewer', 'quorvel-trace.html': 'The tracing build' };

describe('the site\'s program pages', () => {
    for (const [file, heading] of Object.entries(kHeadings)) {
        it(`${file} has the heading "${heading}" and a link back to the index, which opens it`, async () => {
            const opened = await OpenSitePage(path.join(SiteFolder(), file), file);
            const { page } = opened;
            assert.deepEqual(await page.$$eval('h1', (all) => all.map((h1) => h1.textContent)), [heading]);
            const back = page.locator('#site-header a');
            assert.equal(await back.getAttribute('href'), 'index.html');
            await back.click();
            await page.waitForURL(/\/index\.html$/);
            assert.equal(await page.textContent('h1'), 'Quorvel');
            assert.deepEqual(opened.errors, []);
            await page.close();
        });
    }

    it('the pages outside the site have none of the site\'s lines: no heading, no link back, no home screen icon', async () => {
        for (const program of kPrograms) {
            const opened = await OpenSitePage(PagePath(program), `${program}.html`);
            assert.deepEqual(await opened.page.evaluate(() => [
                document.querySelectorAll('h1, #site-header, link[rel="apple-touch-icon"], meta[name^="apple-"]').length,
                document.documentElement.hasAttribute('data-site')]), [0, false]);
            assert.deepEqual(opened.errors, []);
            await opened.page.close();
        }
    });
});

describe('without the site\'s host', () => {
    for (const file of kPages) {
        it(`${file} from disk: no manifest, no worker, no console error or warning`, async () => {
            const opened = await OpenSitePage(path.join(SiteFolder(), file), file);
            assert.equal(await ManifestLinks(opened.page), 0);
            await AssertHomeScreenLines(opened.page);
            assert.equal(await RegistrationCalls(opened.page), 0);
            assert.deepEqual(opened.errors, []);
            await opened.page.close();
        });
    }

    it('a program\'s page served alone over http links no manifest and registers no worker', async () => {
        const alone = await StartHost();
        try {
            alone.publish(path.dirname(PagePath('quorvel')));
            for (const program of kPrograms) {
                const opened = await OpenSitePage(`${alone.url}${program}.html`, `${program}.html`);
                assert.equal(await ManifestLinks(opened.page), 0);
                assert.equal(await RegistrationCalls(opened.page), 0);
                assert.equal(await Registrations(opened.page), 0);
                assert.equal(await opened.page.evaluate(() => document.body.dataset.state), 'running');
                assert.deepEqual(opened.errors, []);
                await opened.page.close();
            }
        } finally {
            alone.remove();
        }
    });
});

describe('the site as an app', () => {
    let host;
    before(async () => {
        host = await StartHost();
        host.publish(SiteFolder());
    });
    after(() => host.remove());

    it('the host serves the worker as JavaScript and the manifest as a manifest', async () => {
        for (const [file, type] of [['service-worker.js', /^text\/javascript/], ['manifest.webmanifest', /^application\/manifest\+json$/]]) {
            const response = await fetch(`${host.url}${file}`);
            assert.equal(response.status, 200, file);
            assert.match(response.headers.get('content-type'), type, file);
        }
    });

    for (const file of kPages) {
        it(`${file}: installable, with the manifest's fields and the site's id, and controlled by the worker`, async () => {
            const opened = await OpenSitePage(`${host.url}${file}`, file);
            const { page } = opened;
            assert.equal(await ManifestLinks(page), 1);
            assert.equal(await RegistrationCalls(page), 1);
            await PollUntil(() => Controlled(page), 'the worker to control the page');
            const session = await page.context().newCDPSession(page);
            const manifest = await session.send('Page.getAppManifest');
            assert.equal(manifest.url, `${host.url}manifest.webmanifest`);
            assert.deepEqual(manifest.errors, []);
            const fields = JSON.parse(manifest.data);
            assert.equal(fields.name, 'Quorvel');
            assert.equal(fields.short_name, 'Quorvel');
            assert.equal(fields.display, 'standalone');
            // The site folder, whatever the path it is published at: its
            // address is its index page, and the app's id (a manifest's own
            // id would be read from the origin's root).
            assert.deepEqual([fields.id, fields.start_url, fields.scope], [undefined, './', './']);
            // The page's colour, behind the picture and around it.
            const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
            assert.equal(background, 'rgb(0, 0, 0)');
            assert.deepEqual([fields.background_color, fields.theme_color], ['#000000', '#000000']);
            assert.deepEqual(fields.icons.map(({ sizes, purpose }) => `${sizes} ${purpose || 'any'}`),
                ['192x192 any', '512x512 any', '512x512 maskable']);
            assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
            await AssertHomeScreenLines(page);
            const { appId } = await session.send('Page.getAppId');
            assert.equal(appId, host.url);
            await session.detach();
            assert.deepEqual(opened.errors, []);
            await page.close();
        });
    }

    it('installs as an app with a desktop entry in the home folder, and uninstalls', async () => {
        const opened = await OpenSitePage(`${host.url}index.html`, 'index.html');
        const session = await opened.page.context().newCDPSession(opened.page);
        const manifestId = host.url;
        await session.send('PWA.install', { manifestId });
        // Chromium's desktop entries and icons, through xdg-utils.
        const share = path.join(scratch, 'home', 'share');
        const entries = () => (fs.existsSync(path.join(share, 'applications')) ? fs.readdirSync(path.join(share, 'applications')) : [])
            .filter((name) => name.endsWith('.desktop'));
        await PollUntil(() => entries().length > 0, 'the app\'s desktop entry');
        const [entry] = entries();
        assert.deepEqual(entries(), [entry]);
        const text = fs.readFileSync(path.join(share, 'applications', entry), 'utf8');
        assert.match(text, /^Name=Quorvel$/m);
        assert.match(text, /^Exec=.* --app-id=[a-p]{32}\b/m);
        const icon = path.join(share, 'icons', 'hicolor', '512x512', 'apps', entry.replace(/\.desktop$/, '.png'));
        assert.ok(fs.existsSync(icon), `the app's 512 px icon ${path.relative(share, icon)}`);
        const state = await session.send('PWA.getOsAppState', { manifestId });
        assert.equal(state.badgeCount, 0);
        await session.send('PWA.uninstall', { manifestId });
        await PollUntil(() => entries().length === 0, 'the desktop entry to go');
        await session.detach();
        assert.deepEqual(opened.errors, []);
        await opened.page.close();
    });

    it('a release published over the old one: the visit after it still gets the old, the next the new, and only the site\'s old cache goes', async () => {
        const old = WorkerFacts(SiteFolder());
        const changed = ChangedSite(SiteFolder(), scratch, 'Quorvel, published again');
        const fresh = WorkerFacts(changed);
        assert.notEqual(fresh.version, old.version);
        const heading = (page) => page.textContent('h1');
        const cacheNames = (page) => page.evaluate(() => caches.keys());
        const first = await OpenSitePage(`${host.url}index.html`, 'index.html');
        await PollUntil(() => Controlled(first.page), 'the worker to control the page');
        // Caches of other sites on the origin, one of them the same site at another path.
        const others = ['another site', `quorvel ${new URL('../elsewhere/', host.url)} ${old.version}`];
        await first.page.evaluate((names) => Promise.all(names.map((name) => caches.open(name))), others);
        const oldCache = `quorvel ${host.url} ${old.version}`;
        assert.deepEqual((await cacheNames(first.page)).sort(), [...others, oldCache].sort());
        await first.page.close();

        host.publish(changed);
        const returning = await OpenSitePage(`${host.url}index.html`, 'index.html');
        assert.equal(await heading(returning.page), 'Quorvel');
        const newCache = `quorvel ${host.url} ${fresh.version}`;
        await PollUntil(async () => {
            const names = await cacheNames(returning.page);
            return names.includes(newCache) && !names.includes(oldCache);
        }, 'the new release\'s cache in place of the old');
        assert.deepEqual((await cacheNames(returning.page)).sort(), [...others, newCache].sort());
        await returning.page.reload();
        assert.equal(await heading(returning.page), 'Quorvel, published again');
        assert.deepEqual(returning.errors, []);
        await returning.page.close();
    });

    it('with the host gone, every page opens from the worker\'s cache and draws its frames', async () => {
        for (const file of kPages) {
            const visit = await OpenSitePage(`${host.url}${file}`, file);
            await PollUntil(() => Controlled(visit.page), `the worker to control ${file}`);
            await visit.page.close();
        }
        host.close();
        await assert.rejects(fetch(`${host.url}index.html`), 'the host no longer answers');
        for (const file of kPages) {
            const opened = await OpenSitePage(`${host.url}${file}`, file, 20);
            assert.equal(await opened.page.evaluate(() => navigator.serviceWorker.controller !== null), true);
            if (file === 'index.html') assert.equal(await opened.page.textContent('h1'), 'Quorvel, published again');
            else assert.equal(await opened.page.evaluate(() => document.body.dataset.state), 'running');
            assert.deepEqual(opened.errors, []);
            await opened.page.close();
        }
    });
});

describe('the app\'s icons', () => {
    function Icon(file) {
        return PNG.sync.read(fs.readFileSync(path.join(SiteFolder(), file)));
    }
    const kPageColour = [0, 0, 0];

    it('192 and 512 px, with a transparent background', () => {
        for (const [file, side] of [['icon-192.png', 192], ['icon-512.png', 512]]) {
            const icon = Icon(file);
            assert.deepEqual([icon.width, icon.height], [side, side], file);
            assert.equal(icon.data[3], 0, `${file}: a transparent corner`);
        }
    });

    // An opaque icon of the given side in the page's colour, with the figure
    // covering more than the given share of it, every pixel of it where
    // within(x, y) says, at the pixel's middle (x and y from the icon's
    // middle).
    function AssertOpaqueIcon(file, side, share, within) {
        const icon = Icon(file);
        assert.deepEqual([icon.width, icon.height], [side, side]);
        let figure = 0;
        for (let y = 0; y < side; ++y) {
            for (let x = 0; x < side; ++x) {
                const i = (y * side + x) * 4;
                assert.equal(icon.data[i + 3], 255, `opaque at ${x},${y}`);
                if (kPageColour.every((value, c) => icon.data[i + c] === value)) continue;
                ++figure;
                assert.ok(within(x + 0.5 - side / 2, y + 0.5 - side / 2), `the figure at ${x},${y}`);
            }
        }
        assert.ok(figure > share * side * side, `the figure covers ${figure} pixels`);
    }

    // Opaque, as a phone fills a transparent part of it with a colour of its
    // own; the figure clear of the corners it rounds.
    it('the home screen\'s is 180 px, opaque in the page\'s colour, with the figure inside its middle 150 px', () => {
        AssertOpaqueIcon('apple-touch-icon.png', 180, 0.3, (x, y) => Math.max(Math.abs(x), Math.abs(y)) <= 75);
    });

    it('the maskable one is opaque in the page\'s colour, with the whole figure inside the inner 80% circle', () => {
        AssertOpaqueIcon('icon-maskable-512.png', 512, 0.15, (x, y) => Math.hypot(x, y) <= 0.4 * 512);
    });
});
