"""Prints what a measurement workbook holds, one fact a line, for the workbook tests."""
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

import openpyxl

XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"


def pictures(path, index):
    """Anchors of the pictures of sheet `index` (from 1), read from the package itself."""
    with zipfile.ZipFile(path) as z:
        rels = "xl/worksheets/_rels/sheet%d.xml.rels" % index
        if rels not in z.namelist():
            return []
        target = re.search(r'Target="../drawings/(drawing\d+\.xml)"', z.read(rels).decode())
        if not target:
            return []
        root = ET.fromstring(z.read("xl/drawings/" + target.group(1)))
        out = []
        for anchor in root.findall(XDR + "twoCellAnchor"):
            f, t = anchor.find(XDR + "from"), anchor.find(XDR + "to")
            cell = lambda e: tuple(int(e.find(XDR + k).text) for k in ("col", "colOff", "row", "rowOff"))
            name = anchor.find(XDR + "pic/" + XDR + "nvPicPr/" + XDR + "cNvPr")
            out.append((anchor.get("editAs"), name.get("descr"), cell(f), cell(t)))
        return out


book = openpyxl.load_workbook(sys.argv[1])
print("active", book.active.title)
for ws in book.worksheets:
    print("sheet", ws.title, ws.max_row, ws.max_column, ws.sheet_view.selection[0].activeCell)
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                print("cell", c.coordinate, c.data_type, repr(c.value), c.number_format)
            if c.fill.fill_type == "solid":
                print("fill", c.coordinate, c.fill.fgColor.rgb)
            if c.border.left.style != "thin" or c.border.bottom.style != "thin":
                print("noborder", c.coordinate)
    for letter, dim in sorted(ws.column_dimensions.items()):
        print("width", letter, dim.min, dim.max, round(dim.width, 2))
    ps, m = ws.page_setup, ws.page_margins
    print("page", ps.paperSize, ps.orientation,
          *(round(v * 2.54, 2) for v in (m.left, m.right, m.top, m.bottom, m.header, m.footer)))
    for p in pictures(sys.argv[1], book.worksheets.index(ws) + 1):
        print("picture", *p)
