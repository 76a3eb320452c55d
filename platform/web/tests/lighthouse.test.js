// Lighthouse on the site folder served on 127.0.0.1: both pages and the
// index, as a phone and as a desktop sees them. Accessibility, best practices
// and SEO must score full marks, and the test names every audit that failed;
// performance varies with the machine's load, so it is reported, not judged
// (the benchmark's lighthouse room holds it to its goal).
'use strict';

const assert = require('node:assert/strict');
const { describe, it, before, after } = require('node:test');
const { StartLighthouse, Scores, kPages, kFormFactors } = require('./lighthouse');
const { SiteFolder } = require('./support');

const kJudged = ['accessibility', 'best-practices', 'seo'];

let lighthouse;
before(async () => { lighthouse = await StartLighthouse(SiteFolder()); });
after(async () => { await lighthouse?.stop(); });

// The audits of a category that did not pass, with their titles.
function FailedAudits(result, category) {
    return result.categories[category].auditRefs
        .filter((ref) => ref.weight > 0 && result.audits[ref.id].score !== null && result.audits[ref.id].score < 1)
        .map((ref) => `${ref.id} (${result.audits[ref.id].title})`);
}

describe('Lighthouse', () => {
    for (const formFactor of kFormFactors) {
        for (const file of kPages) {
            it(`${file} on ${formFactor}: accessibility, best practices and SEO at 100`, async (t) => {
                const lhr = await lighthouse.run(file, formFactor, ['performance', ...kJudged]);
                assert.equal(lhr.runtimeError, undefined, JSON.stringify(lhr.runtimeError));
                const scores = Scores(lhr);
                t.diagnostic(`${file} ${formFactor}: ${JSON.stringify(scores)}`);
                const failed = kJudged.flatMap((category) => FailedAudits(lhr, category));
                assert.deepEqual(failed, [], `audits failed: ${failed.join(', ')}`);
                for (const category of kJudged) assert.equal(scores[category], 100, category);
                // Served as a static host serves it, compressed: nothing left to save.
                assert.equal(lhr.audits['uses-text-compression'].score, 1, 'text compression');
            });
        }
    }
});
