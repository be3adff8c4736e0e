# Prints the first sheet of an .xlsx file as JSON rows of [type, value] cells.
import json
import sys

import openpyxl

sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = []
for row in sheet.iter_rows():
    rows.append([[c.data_type, c.value] for c in row])
print(json.dumps(rows))
