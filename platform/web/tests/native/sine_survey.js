// Where the browsers' sines and cosines differ from glibc's, on the angles
// the viewer's camera reaches (see sine_survey.cpp): node's own V8, headless
// Chromium and headless Firefox ESR work out the same block hashes of their
// Math.sin and Math.cos, in double precision and rounded to single, and
// each is compared with glibc's. Run from the top of the work tree, with the
// browser tests' npm modules installed (ctest --preset web runs npm ci):
//   node platform/web/tests/native/sine_survey.js build/debug/bin/quorvel-sine-survey \
//       [NODE_MODULES] [CHROMIUM] [FIREFOX]
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [survey, modules = 'tests/web/node_modules', chromiumPath = '/usr/bin/chromium',
    firefoxPath = '/usr/lib/firefox-esr/firefox-esr'] = process.argv.slice(2);

// In the page as in node: the same angles and the same hash as sine_survey.h.
function Hashes() {
    const first = -360, last = 1 << 23, block = 65536;
    const doubles = new Float64Array(2), doubleWords = new Uint32Array(doubles.buffer);
    const singles = new Float32Array(2), singleWords = new Uint32Array(singles.buffer);
    const start = 0x811c9dc5, doubleHashes = [], singleHashes = [];
    let d = start, s = start, count = 0;
    for (let k = first; k <= last; ++k) {
        const radians = Math.fround((2 * k) * Math.PI / 180);
        doubles[0] = singles[0] = Math.sin(radians);
        doubles[1] = singles[1] = Math.cos(radians);
        for (const word of doubleWords) d = Math.imul(d ^ word, 16777619) >>> 0;
        for (const word of singleWords) s = Math.imul(s ^ word, 16777619) >>> 0;
        if (++count % block === 0 || k === last) {
            doubleHashes.push(d);
            singleHashes.push(s);
            d = s = start;
        }
    }
    return {doubleHashes, singleHashes};
}

function Report(engine, hashes, glibc) {
    const same = (mine, theirs) => mine.filter((hash, i) => hash === theirs[i]).length;
    const blocks = glibc.doubleHashes.length;
    console.log(`${engine}: blocks the same as glibc's, double precision ${same(hashes.doubleHashes, glibc.doubleHashes)}` +
        ` of ${blocks}, rounded to single ${same(hashes.singleHashes, glibc.singleHashes)} of ${blocks}`);
}

(async () => {
    const glibc = JSON.parse(execFileSync(survey, {encoding: 'utf8'}));
    console.log(`${glibc.angles} angles; glibc's sin and cos rounded to single differ from its sinf and cosf for ` +
        `${glibc.sinfDiffers} sines and ${glibc.cosfDiffers} cosines`);
    Report(`node ${process.version} (V8 ${process.versions.v8})`, Hashes(), glibc);
    const {chromium} = require(path.resolve(modules, 'playwright-core'));
    const chromiumBrowser = await chromium.launch({executablePath: chromiumPath, headless: true});
    const chromiumHashes = await (await chromiumBrowser.newPage()).evaluate(Hashes);
    Report(`Chromium ${chromiumBrowser.version()}`, chromiumHashes, glibc);
    await chromiumBrowser.close();
    const puppeteer = require(path.resolve(modules, 'puppeteer-core'));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sine-survey-'));
    try {
        const firefox = await puppeteer.launch({browser: 'firefox', protocol: 'webDriverBiDi',
            executablePath: firefoxPath, headless: true, userDataDir: profile});
        const firefoxHashes = await (await firefox.newPage()).evaluate(Hashes);
        Report(`Firefox ${await firefox.version()}`, firefoxHashes, glibc);
        await firefox.close();
    } finally {
        fs.rmSync(profile, {recursive: true, force: true});
    }
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
