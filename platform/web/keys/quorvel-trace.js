// The tracing build's keys, which its page offers as buttons beneath the
// picture; the program prints no key help of its own.
Module['offerKeys']([
    { name: 'm', code: 109, label: 'Bob of the figure off / on (its edges shimmer)' },
    { name: 't', code: 116, label: 'Spin of the view off / on' },
    { name: 'z', code: 122, label: 'Swing of the turning axis\'s length off / on (edges shift)' },
    { name: 'Escape', code: 27, label: 'End the program' },
]);
