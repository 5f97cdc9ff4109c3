#!/usr/bin/env python3
"""Writes the seed folders of the fuzz harnesses (fuzz/seeds/<harness>/): small files copied
from the tests' fixtures in tests/data, and the inputs the tests write themselves, built
here in the same form. Run from anywhere; it replaces the seed folders."""
import pathlib
import shutil
import struct

root = pathlib.Path(__file__).resolve().parent.parent
data = root / "tests" / "data"
seeds = root / "fuzz" / "seeds"
SEP = b"\n--8<--\n"  # fuzz_input.h: kPartSeparator


def put(harness, name, content):
    folder = seeds / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(content)


def copy(harness, source, name=None, prefix=b""):
    put(harness, name or source.name, prefix + source.read_bytes())


def group(description, members, trailer=True):
    out = struct.pack("<i", len(description)) + description
    out += struct.pack("<dBBdBHH", 45000.25, 1, 0, 45001.0, 0, 1, 0)
    for i, (alias, model_number, serial) in enumerate(members):
        r = bytearray(128)
        r[4] = len(alias)
        r[5:5 + len(alias)] = alias
        r[25] = 4
        r[26:30] = b"note"
        r[77] = 2
        struct.pack_into("<HIH", r, 78, serial, model_number, i)
        struct.pack_into("<dd", r, 88, 45000.5, 45002.5)
        out += bytes(r)
    if trailer:
        out += struct.pack("<BH", 0x55, 1)
    return out


def main():
    shutil.rmtree(seeds, ignore_errors=True)

    # Group files as the program writes them (model 2 is number 2 in the file, 14 is 17).
    put("group_file", "empty.GRP", group(b"", []))
    put("group_file", "two_members.GRP", group(b"Description: dives", [(b"first", 2, 123), (b"tilt", 17, 140)]))
    put("group_file", "old_without_trailer.GRP", group(b"old", [(b"m", 2, 7)], trailer=False))

    copy("argos_messages", data / "argos" / "ArgosData_T7.csv")

    for f in sorted((data / "datafile").glob("tilt_*.dat")):
        copy("channel_file", f, f.stem + ".A90")
    copy("channel_file", data / "conversion" / "model14_bursts" / "H140.A90")
    for f in sorted((data / "datafile").iterdir()):
        copy("data_file", f)
    for f in sorted((data / "chart").glob("*.DAT"))[:2]:
        copy("data_file", f)
    copy("data_file", data / "conversion" / "model2" / "M123.DAT")

    put("command_script", "talk.BM", b"Clear\r\nWrite 0\r\n\r\nRead 2\r\nVerify 0, 85\r\nDelay 25\r\n")
    put("command_script", "file_call.BM", b"File SUB, 7, 40\r\nRead 1\r\nVerify 7\r\n" + SEP + b"Write %1\r\nDelay %2\r\n")

    filt = b"Version=2\r\nID=4711\r\nTargetFrequency=800\r\nTitle=Test filter\r\nFrequency=10, 3\r\nFilters="
    filt += b", ".join(str(i).encode() for i in range(2, 31)) + b"\r\n"
    put("heart_filter_file", "filter.FLT", filt)
    put("heart_filter_file", "no_list.FLT", b"Version=1\r\nTitle=x\r\n")

    utf16 = lambda text: text.encode("utf-16-le")
    put("boot_loader_file", "firmware.hex",
        utf16(":0300300002337A1E\r\n:10010000214601360121470136007EFE09D2190140\r\n:00000001FF\r\n"))
    put("boot_loader_file", "end_only.hex", utf16(":00000001FF\r\n"))

    def memory(n, seed):
        lines = []
        for start in range(0, n, 16):
            lines.append("@P 0000 " + "".join("%02X" % ((i + seed) & 0xFF) for i in range(start, min(n, start + 16))))
        return ("\n".join(lines) + "\n").encode()
    notes = (b"ARTIC_R3_0v203_\nRelease notes\nCRC checksum values:\n---------------------\nmemory  crc\n"
             b"PMEM : 0x00ABCDEF\nXMEM : 1193046\nYMEM : $010203\nend\n")
    put("radio_program_files", "program", SEP.join([memory(100, 1), memory(30, 2), memory(20, 3), notes]))

    def version_file(version, lts):
        text = "// Velmora release\r\nvar VelmoraVersion = \"%s\";\r\n" % version
        text += "var VelmoraSize = \"1234\";\r\nvar VelmoraSize2 = \"5678\";\r\n"
        if lts:
            text += "var VelmoraLts = %s\r\n" % lts
        text += "var VelmoraSha256 = \"%s\";\r\n" % ("ab" * 32)
        return (text + "var OtherVersion = \"1.01\";\r\nnot a value line\r\n").encode()
    put("version_file", "release.txt", version_file("9.32", '[["9.30.2","2026-01-01"],["9.28.5","2025-06-01"]];'))
    put("version_file", "no_lts.txt", version_file("10.01", ""))

    ini = (b"[Communication]\r\nPort=3\r\nFutureKey=kept as it was\r\nRetrys=4\r\n\r\n[Def]\r\n"
           b"; a note someone left\r\nUserDef=1\r\n\r\n[Unknown Section]\r\nAnything=\xb0C and \xb5S\r\n")
    put("ini_file", "cp1252.INI", ini)
    text = ini.decode("cp1252")
    put("ini_file", "utf8.INI", b"\xef\xbb\xbf" + text.encode("utf-8"))
    put("ini_file", "utf16le.INI", b"\xff\xfe" + text.encode("utf-16-le"))
    put("ini_file", "utf16be.INI", b"\xfe\xff" + text.encode("utf-16-be"))

    # First byte: the recorder (0 model 2, 1 model 5, 2 model 14, 3 model 22, 4 model 28).
    conversions = [("model2", "M123"), ("model5_ct", "S501"), ("model14_bursts", "H140"),
                   ("model22_recon", "UHT220"), ("model28_tag", "Z28")]
    for pick, (folder, name) in enumerate(conversions):
        copy("conversion", data / "conversion" / folder / (name + ".DAD"), folder + ".DAD", bytes([pick]))

    # First byte: the model, second: the firmware.
    for folder, model, firmware in [("m2", 2, 10), ("m5", 5, 10), ("m28", 28, 10), ("m3fw17", 3, 17)]:
        for ext in ("MED", "MRD"):
            copy("register_images", data / "listings" / folder / ("7X." + ext), folder + "." + ext,
                 bytes([model, firmware]))

    # Inputs the fuzzing found faults with, kept so the smoke run meets them again.
    put("data_file", "found_foreign_series_line.DAT", b"#\n##\xd9\tSeries\t1\t\t\t\t\t2\n##")
    put("data_file", "found_hash_decimal_point.DAT", b"#\n#6\t#\n_")
    put("register_images", "found_short_dump.MRD", bytes([24, 24]) + b"\x18" * 19 +
        bytes([0x0C, 0x10, 0xFF, 0xE6, 0, 0, 0, 0, 0, 0, 0, 0xFF]))
    put("version_file", "found_lts_no_release.txt",
        version_file("9.32", '[["9.30.2","2026-01-01"],["3Ve","2025-06-01"]];'))


if __name__ == "__main__":
    main()
