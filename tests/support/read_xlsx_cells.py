"""Prints an .xlsx file's first sheet as JSON, read by openpyxl: rows of cells
[type, value, number format, bold] (type "n" number, "s" text, "d" date with
an ISO value, null empty), the column widths and the merged ranges."""
import datetime
import json
import sys

import openpyxl

sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = []
for row in sheet.iter_rows():
    cells = []
    for c in row:
        if c.value is None:
            cells.append(None)
            continue
        value = c.value
        if isinstance(value, datetime.datetime):
            kind, value = "d", value.isoformat()
        elif isinstance(value, (int, float)):
            kind = "n"
        else:
            kind = "s"
        cells.append([kind, value, c.number_format, bool(c.font and c.font.b)])
    rows.append(cells)
widths = {k: d.width for k, d in sheet.column_dimensions.items() if d.width}
merged = [str(r) for r in sheet.merged_cells.ranges]
print(json.dumps({"rows": rows, "widths": widths, "merged": merged}))
