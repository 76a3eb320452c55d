// Pictures as arrays of RGB pixels: the page's canvas from a PNG screenshot,
// the desktop's frame from a binary PPM; and the comparisons the tests make.
'use strict';

const fs = require('node:fs');
const { PNG } = require('pngjs');

// The picture's RGB pixels, whatever the PNG's colour type and depth.
function DecodePng(buffer) {
    const { width, height, data } = PNG.sync.read(buffer);
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0; i < width * height; ++i) data.copy(rgb, i * 3, i * 4, i * 4 + 3);
    return { width, height, rgb };
}

function ReadPpm(file) {
    const buffer = fs.readFileSync(file);
    const header = buffer.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    if (!header) throw new Error(`${file} is not an 8-bit binary PPM`);
    return { width: Number(header[1]), height: Number(header[2]), rgb: buffer.subarray(header[0].length) };
}

// Channels that differ by at most this count as the same colour: a channel
// of 0.5 (the pink faces' green and blue) lies halfway between the bytes 127
// and 128, and the browser's GL and the desktop's each give either, from
// pixel to pixel of the same face, as the interpolated colour falls a hair
// either side of the half.
const kColourTolerance = 1;

function SameColour(a, i, b, j) {
    for (let c = 0; c < 3; ++c) if (Math.abs(a.rgb[i * 3 + c] - b.rgb[j * 3 + c]) > kColourTolerance) return false;
    return true;
}

// A pixel lies on an edge of the picture when a neighbour of it differs.
function OnEdge(picture, x, y) {
    for (let dy = -1; dy <= 1; ++dy) {
        for (let dx = -1; dx <= 1; ++dx) {
            const nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
            if (!SameColour(picture, y * picture.width + x, picture, ny * picture.width + nx)) return true;
        }
    }
    return false;
}

// Pixels of a that differ from b, and how many of them lie off the edges of
// both: the rasterisers may put an edge pixel on either side of the edge.
function CompareFrames(a, b) {
    if (a.width !== b.width || a.height !== b.height) throw new Error('pictures of different sizes');
    let differing = 0, offEdges = 0;
    for (let y = 0; y < a.height; ++y) {
        for (let x = 0; x < a.width; ++x) {
            const i = y * a.width + x;
            if (SameColour(a, i, b, i)) continue;
            ++differing;
            if (!OnEdge(a, x, y) && !OnEdge(b, x, y)) ++offEdges;
        }
    }
    return { differing, offEdges, total: a.width * a.height };
}

// How many pixels are near the given colour.
function CountColour(picture, [red, green, blue]) {
    let count = 0;
    const target = { rgb: [red, green, blue] };
    for (let i = 0; i < picture.width * picture.height; ++i) if (SameColour(picture, i, target, 0)) ++count;
    return count;
}

module.exports = { DecodePng, ReadPpm, CompareFrames, CountColour };
