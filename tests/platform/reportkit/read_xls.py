"""Prints an .xls file's first sheet as JSON, read by xlrd: rows of cells
[type, value, number format, bold] (type "n" number, "s" text, null empty),
and the column widths."""
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
rows = []
for r in range(sheet.nrows):
    row = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            row.append(None)
            continue
        xf = book.xf_list[cell.xf_index]
        fmt = book.format_map[xf.format_key].format_str
        bold = bool(book.font_list[xf.font_index].bold)
        kind = "n" if cell.ctype == xlrd.XL_CELL_NUMBER else "s"
        row.append([kind, cell.value, fmt, bold])
    rows.append(row)
widths = {str(c): info.width for c, info in sheet.colinfo_map.items()}
print(json.dumps({"sheets": book.nsheets, "name": sheet.name, "rows": rows, "widths": widths}))
