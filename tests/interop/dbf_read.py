#!/usr/bin/env python3
"""Reads a DBF file with a Debian DBF reader and prints what it saw as JSON.

Usage: dbf_read.py dbfread|dbf FILE

Output: {"version", "numrecords", "fields": [[name, type, length, decimals]...],
         "records": [{"deleted": bool, "values": {name: value}}...]}
Values are text, numbers, true/false, null, dates as "YYYY-MM-DD". Text is decoded as
Windows-1250 and any byte it does not define is an error.
Exits 77 when the module is missing, so that the caller can skip.
"""
import datetime
import decimal
import json
import sys


def plain(value):
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat()
    if isinstance(value, decimal.Decimal):
        return float(value)
    if isinstance(value, str):
        return value.rstrip(" ")
    return value


def with_dbfread(path):
    try:
        import dbfread
    except ImportError:
        sys.exit(77)
    table = dbfread.DBF(path, encoding="cp1250", char_decode_errors="strict", load=True)
    fields = [[f.name, f.type, f.length, f.decimal_count] for f in table.fields]
    records = [{"deleted": False, "values": {k: plain(v) for k, v in r.items()}} for r in table.records]
    records += [{"deleted": True, "values": {k: plain(v) for k, v in r.items()}} for r in table.deleted]
    return {"version": table.header.dbversion, "numrecords": table.header.numrecords,
            "fields": fields, "records": records}


def with_dbf(path):
    try:
        import dbf
    except ImportError:
        sys.exit(77)
    table = dbf.Table(path, codepage="cp1250")
    table.open(dbf.READ_ONLY)
    try:
        fields = []
        for name in table.field_names:
            info = table.field_info(name)
            fields.append([name.upper(), chr(info.field_type), info.length, info.decimal])
        records = []
        for r in table:
            values = {}
            for name in table.field_names:
                v = r[name]
                if isinstance(v, dbf.Date):
                    v = v._date if v else None
                elif isinstance(v, dbf.Logical):
                    v = None if v is dbf.Unknown else bool(v)
                values[name.upper()] = plain(v)
            records.append({"deleted": bool(dbf.is_deleted(r)), "values": values})
        with open(path, "rb") as f:
            header = f.read(8)
        return {"version": header[0], "numrecords": len(table), "fields": fields, "records": records}
    finally:
        table.close()


def main():
    reader, path = sys.argv[1], sys.argv[2]
    result = with_dbfread(path) if reader == "dbfread" else with_dbf(path)
    sys.stdout.write(json.dumps(result, ensure_ascii=False))


if __name__ == "__main__":
    main()
