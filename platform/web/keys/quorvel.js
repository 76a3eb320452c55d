// The viewer's keys, which its page offers as buttons beneath the picture.
Module['offerKeys']([
    { name: 't', code: 116, label: 'Spin of the view off / on' },
    { name: 'r', code: 114, label: 'Revolving of the pieces off / on' },
    { name: 'Escape', code: 27, label: 'End the program' },
]);
