#!/usr/bin/env python3
"""Prints every cell of a workbook as sheet, cell address, type and value, one per line.

An independent reader for the workbook tests: openpyxl, not the writer under test.
"""
import sys

import openpyxl
from openpyxl.utils.escape import unescape


def main(path):
    book = openpyxl.load_workbook(path)
    print("sheets", ",".join(book.sheetnames))
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                if isinstance(cell.value, (int, float)):
                    print(sheet.title, cell.coordinate, "n", repr(cell.value))
                else:
                    # Control characters travel as _xHHHH_, which openpyxl leaves to its caller.
                    print(sheet.title, cell.coordinate, "s", repr(unescape(cell.value)))


if __name__ == "__main__":
    main(sys.argv[1])
