// The median of a list of figures, shared by the browser rooms' runners: the
// middle value, or the mean of the two middle ones for an even count.
'use strict';

function Median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

module.exports = { Median };
