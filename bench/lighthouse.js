// Lighthouse's performance of each page of the site folder, as a phone and
// as a desktop sees it, served on 127.0.0.1 gzip-compressed as a static host
// serves it and as it is, over a number of runs. Prints one line per page,
// form factor and serving, each figure the median of the runs followed by
// its lowest and highest: the page's name, the form factor, gzip or plain,
// then the score out of 100, the first and the largest contentful paint and
// the total blocking time, in milliseconds.
//   node bench/lighthouse.js SITE_FOLDER RUNS
'use strict';

const path = require('node:path');
const { StartLighthouse, Scores, kPages, kFormFactors } = require('../platform/web/tests/lighthouse');
const { Median } = require('./median');

const kServings = [['gzip', true], ['plain', false]];
const kTimes = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time'];

function MedianLowHigh(values) {
    return [Median(values), Math.min(...values), Math.max(...values)].map((v) => Math.round(v)).join(' ');
}

async function Main() {
    const [folder, runs] = process.argv.slice(2);
    for (const [serving, compress] of kServings) {
        const lighthouse = await StartLighthouse(path.resolve(folder), { compress });
        try {
            for (const formFactor of kFormFactors) {
                for (const file of kPages) {
                    const figures = [[], ...kTimes.map(() => [])];
                    for (let run = 0; run < Number(runs); ++run) {
                        const lhr = await lighthouse.run(file, formFactor, ['performance']);
                        if (lhr.runtimeError) throw new Error(`${file} ${formFactor}: ${JSON.stringify(lhr.runtimeError)}`);
                        figures[0].push(Scores(lhr).performance);
                        kTimes.forEach((id, i) => figures[i + 1].push(lhr.audits[id].numericValue));
                    }
                    console.log(path.basename(file, '.html'), formFactor, serving, ...figures.map(MedianLowHigh));
                }
            }
        } finally {
            await lighthouse.stop();
        }
    }
}

Main().catch((error) => {
    console.error(error);
    process.exit(1);
});
