// Lighthouse's performance score of each page of the site folder, as a phone
// and as a desktop sees it, served on 127.0.0.1. Prints one line per page
// and form factor: the page's name, the form factor and the score out of 100.
//   node bench/lighthouse.js SITE_FOLDER
'use strict';

const path = require('node:path');
const { StartLighthouse, Scores, kPages, kFormFactors } = require('../tests/web/lighthouse');

async function Main() {
    const lighthouse = await StartLighthouse(path.resolve(process.argv[2]));
    try {
        for (const formFactor of kFormFactors) {
            for (const file of kPages) {
                const lhr = await lighthouse.run(file, formFactor, ['performance']);
                if (lhr.runtimeError) throw new Error(`${file} ${formFactor}: ${JSON.stringify(lhr.runtimeError)}`);
                console.log(path.basename(file, '.html'), formFactor, Scores(lhr).performance);
            }
        }
    } finally {
        await lighthouse.stop();
    }
}

Main().catch((error) => {
    console.error(error);
    process.exit(1);
});
