#!/usr/bin/env python3
"""Writes the zip archives of fuzz/corpus/zip that exercise the reader's
structures: the central directory, data descriptors, ZIP64 records and
stored against deflated entries. Run from anywhere; the files are committed."""

import io
import os
import struct
import sys
import zipfile

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus", "zip")
FIXED = (2026, 1, 1, 0, 0, 0)  # fixed times keep the bytes stable


class Unseekable(io.RawIOBase):
    """A stream zipfile cannot seek back in, so it writes data descriptors."""

    def __init__(self):
        self.buf = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.buf += b
        return len(b)


def info(name, method):
    i = zipfile.ZipInfo(name, FIXED)
    i.compress_type = method
    i.external_attr = 0o644 << 16
    return i


def archive(entries, stream=None, comment=b""):
    f = stream if stream is not None else io.BytesIO()
    with zipfile.ZipFile(f, "w") as z:
        z.comment = comment
        for name, data, method, *rest in entries:
            force64 = bool(rest and rest[0])
            if force64:
                with z.open(info(name, method), "w", force_zip64=True) as w:
                    w.write(data)
            else:
                z.writestr(info(name, method), data)
    return bytes(f.buf) if stream is not None else f.getvalue()


def eocd_offset(b):
    return b.rfind(b"PK\x05\x06")


def with_zip64_end(b):
    """Adds a ZIP64 end record and locator and makes the plain end record point at them."""
    at = eocd_offset(b)
    (_, disk, cd_disk, n_disk, n, cd_size, cd_off, clen) = struct.unpack("<IHHHHIIH", b[at:at + 22])
    z64_at = at
    record = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, n_disk, n, cd_size, cd_off)
    locator = struct.pack("<IIQI", 0x07064B50, 0, z64_at, 1)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFF,
                      0xFFFFFFFF, clen) + b[at + 22:]
    return b[:at] + record + locator + end


def main():
    os.makedirs(OUT, exist_ok=True)
    text = b"the quick brown fox jumps over the lazy dog\n" * 40
    files = {}
    files["deflated.zip"] = archive([("docs/readme.txt", text, zipfile.ZIP_DEFLATED),
                                     ("docs/", b"", zipfile.ZIP_STORED),
                                     ("empty.txt", b"", zipfile.ZIP_DEFLATED)])
    files["stored_and_deflated.zip"] = archive([("a/stored.bin", bytes(range(256)), zipfile.ZIP_STORED),
                                                ("a/deflated.txt", text, zipfile.ZIP_DEFLATED)])
    files["data_descriptors.zip"] = archive([("stream/one.txt", text, zipfile.ZIP_DEFLATED),
                                             ("stream/two.bin", b"\x00\x01\x02", zipfile.ZIP_STORED)],
                                            stream=Unseekable())
    files["zip64_local_extra.zip"] = archive([("big/forced.txt", text, zipfile.ZIP_DEFLATED, True),
                                              ("big/plain.txt", b"plain", zipfile.ZIP_STORED)])
    files["zip64_end_record.zip"] = with_zip64_end(
        archive([("z64/a.txt", b"alpha", zipfile.ZIP_STORED), ("z64/b.txt", text, zipfile.ZIP_DEFLATED)]))
    files["archive_comment.zip"] = archive([("c.txt", b"commented", zipfile.ZIP_DEFLATED)],
                                           comment=b"written by the corpus script")

    good = archive([("cd/first.txt", b"first", zipfile.ZIP_STORED),
                    ("cd/second.txt", text, zipfile.ZIP_DEFLATED)])
    at = eocd_offset(good)
    # The end record counts one entry fewer than the central directory holds.
    n = struct.unpack("<H", good[at + 10:at + 12])[0]
    files["central_count_short.zip"] = (good[:at + 8] + struct.pack("<HH", n - 1, n - 1) +
                                        good[at + 12:])
    # The central directory starts past the end of the file.
    files["central_offset_past_end.zip"] = (good[:at + 16] + struct.pack("<I", len(good) * 2) +
                                            good[at + 20:])
    # Local header and central directory disagree on the entry's name.
    files["local_name_differs.zip"] = good.replace(b"cd/first.txt", b"cd/other.txt", 1)
    # A deflated entry whose stream is damaged, the directories intact.
    d = files["deflated.zip"]
    files["deflate_stream_damaged.zip"] = d[:60] + b"\xff" * 60 + d[120:]

    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
