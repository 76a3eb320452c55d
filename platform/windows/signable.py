#!/usr/bin/env python3
"""Readies a Windows program for code signing, in place: its length made a
multiple of 8 bytes with zeros at the end, and the PE checksum written into
its header.

Signing (osslsigncode sign) pads the file to 8 bytes before it appends the
signature and writes the real checksum; taking the signature off again
(osslsigncode remove-signature) keeps the padding and writes the checksum
of what is left. The installer leaves NSIS with neither (NSIS finds its
data from its own header and ignores what follows it), so readied first,
the signed installer without its signature is the unsigned one byte for
byte.
    platform/windows/signable.py PROGRAM.exe
"""
import struct
import sys


def checksum_offset(data):
    pe_header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe_header:pe_header + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    # The optional header follows the 4-byte signature and the 20-byte file
    # header; its checksum is 64 bytes in, for PE32 and PE32+ alike.
    return pe_header + 4 + 20 + 64


def pe_checksum(data, offset):
    """The sum of the file's 16-bit words, the checksum's own taken as 0,
    folded to 16 bits, plus the file's length."""
    words = bytearray(data)
    words[offset:offset + 4] = b"\0\0\0\0"
    if len(words) % 2:
        words.append(0)
    total = sum(struct.unpack("<%dH" % (len(words) // 2), words))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(data)


def main(path):
    with open(path, "rb") as program:
        data = bytearray(program.read())
    data += bytes(-len(data) % 8)
    offset = checksum_offset(data)
    data[offset:offset + 4] = struct.pack("<I", pe_checksum(data, offset))
    with open(path, "wb") as program:
        program.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
