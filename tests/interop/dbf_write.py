#!/usr/bin/env python3
"""Writes DBF files with python3-dbf as another program would hand them to ZVT.

Usage: dbf_write.py OUTDIR

PLAIN.DBF  dBase III without memo: lower-case field names, Windows-1250 text, a deleted
           record, and the 0x1A end-of-file byte after the last record.
MEMO.DBF   dBase III with a memo file (version byte 0x83) holding a text longer than one
           512-byte block, an empty memo and a short one.
HEAD34.DBF PLAIN.DBF's table with one 0x00 byte after the header's terminator and the
           header length counting it (32 x fields + 34), as some writers leave it.
MEMO4.DBF  MEMO.DBF's table and memo file marked with the dBase IV version byte 0x8B.
Exits 77 when the module is missing, so that the caller can skip.
"""
import datetime
import os
import struct
import sys

try:
    import dbf
except ImportError:
    sys.exit(77)

LONG_TEXT = ("Dolgo besedilo\r\nz več vrsticami: čšž ČŠŽ đć € \r\n"
             + "0123456789" * 60 + "\r\nkonec")


def lower_case_names(path):
    """Rewrites the field names in the descriptors in lower case, as some programs store them."""
    with open(path, "r+b") as f:
        header = f.read(32)
        header_len = struct.unpack("<H", header[8:10])[0]
        for n in range((header_len - 32) // 32):
            offset = 32 + 32 * n
            f.seek(offset)
            name = f.read(11)
            if name[0] == 0x0D:
                break
            f.seek(offset)
            f.write(name.lower())


def zero_after_terminator(source, target):
    """Copies a table, putting a 0x00 after the header's terminator and counting it."""
    with open(source, "rb") as f:
        data = bytearray(f.read())
    header_len = struct.unpack("<H", data[8:10])[0]
    assert data[header_len - 1] == 0x0D
    data[header_len:header_len] = b"\x00"
    data[8:10] = struct.pack("<H", header_len + 1)
    with open(target, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1]
    plain = os.path.join(out, "PLAIN.DBF")
    t = dbf.Table(plain, "SIFRA N(10,0); NAZIV C(30); ZNESEK N(8,2); DATUM D; AKTIVEN L",
                  dbf_type="db3", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    t.append((1, "Čebelica šž ČŠŽ", 12.5, datetime.date(2024, 3, 5), True))
    t.append((2, "Đuro Ćirić €", -3.25, None, False))
    t.append((3, "brisan zapis", 0, None, None))
    dbf.delete(t[2])
    t.close()
    lower_case_names(plain)
    with open(plain, "rb") as f:
        data = f.read()
    if not data.endswith(b"\x1a"):
        with open(plain, "ab") as f:
            f.write(b"\x1a")

    memo = os.path.join(out, "MEMO.DBF")
    t = dbf.Table(memo, "SIFRA N(5,0); OPIS M", dbf_type="db3", codepage="cp1250")
    t.open(dbf.READ_WRITE)
    t.append((7, LONG_TEXT))
    t.append((8, ""))
    t.append((9, "kratko"))
    t.close()

    zero_after_terminator(plain, os.path.join(out, "HEAD34.DBF"))
    with open(memo, "rb") as f:
        data = bytearray(f.read())
    data[0] = 0x8B
    with open(os.path.join(out, "MEMO4.DBF"), "wb") as f:
        f.write(data)
    with open(os.path.join(out, "MEMO.DBT"), "rb") as f, open(os.path.join(out, "MEMO4.DBT"), "wb") as g:
        g.write(f.read())


if __name__ == "__main__":
    main()
