#!/usr/bin/env python3
"""An independent NRBF reader, written from the record definitions of the published format
([MS-NRBF] 2.1-2.7), sharing no code with the C++ reader. It decodes every record it knows and
prints one line per record, members as name=value; it exits 1 on anything it cannot decode.

Usage: nrbf_dump.py FILE"""
import struct
import sys

PRIMITIVES = {1: ("Boolean", "<?", 1), 2: ("Byte", "<B", 1), 3: ("Char", None, 0), 5: ("Decimal", None, 0),
              6: ("Double", "<d", 8), 7: ("Int16", "<h", 2), 8: ("Int32", "<i", 4), 9: ("Int64", "<q", 8),
              10: ("SByte", "<b", 1), 11: ("Single", "<f", 4), 12: ("TimeSpan", "<q", 8),
              13: ("DateTime", "<Q", 8), 14: ("UInt16", "<H", 2), 15: ("UInt32", "<I", 4), 16: ("UInt64", "<Q", 8)}


class Stream:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("stream ends at %d, %d bytes wanted" % (self.pos, n))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def string(self):  # LengthPrefixedString: 7 bits per byte, low group first, at most 5 bytes
        length, shift = 0, 0
        while True:
            b = self.u8()
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                break
            if shift > 28:
                raise ValueError("bad string length")
        return self.take(length).decode("utf-8")

    def primitive(self, code):
        name, fmt, size = PRIMITIVES[code]
        if fmt is None:
            raise ValueError("primitive %s not handled" % name)
        return struct.unpack(fmt, self.take(size))[0]


class Dumper:
    def __init__(self, data):
        self.s = Stream(data)
        self.metadata = {}  # object id -> (class name, [(member, binary type, extra)])
        self.lines = []
        self.ids = set()  # libraries and objects draw on one id space; positive ids are unique

    def claim(self, rid):
        if rid > 0:
            if rid in self.ids:
                raise ValueError("record id %d used twice" % rid)
            self.ids.add(rid)

    def member_types(self, count):
        kinds = [self.s.u8() for _ in range(count)]
        extras = []
        for kind in kinds:
            if kind in (0, 7):      # Primitive, PrimitiveArray
                extras.append(self.s.u8())
            elif kind == 3:         # SystemClass
                extras.append(self.s.string())
            elif kind == 4:         # Class: ClassTypeInfo
                extras.append((self.s.string(), self.s.i32()))
            else:
                extras.append(None)
        return kinds, extras

    def value(self, kind, extra, indent):
        if kind == 0:
            return repr(self.s.primitive(extra))
        return self.record(indent + 1, as_value=True)

    def class_record(self, rtype, indent):
        s = self.s
        if rtype == 1:
            oid, meta = s.i32(), s.i32()
            name, members = self.metadata[meta]
            head = "ClassWithId id=%d of=%d %s" % (oid, meta, name)
            self.claim(oid)
        else:
            oid, name, count = s.i32(), s.string(), s.i32()
            names = [s.string() for _ in range(count)]
            kinds, extras = self.member_types(count)
            members = list(zip(names, kinds, extras))
            head = "%s id=%d %s" % ("SystemClassWithMembersAndTypes" if rtype == 4 else "ClassWithMembersAndTypes",
                                    oid, name)
            if rtype == 5:
                head += " lib=%d" % s.i32()
            self.metadata[oid] = (name, members)
            self.claim(oid)
        self.emit(indent, head)
        for mname, kind, extra in members:
            self.emit(indent + 1, "%s=%s" % (mname, self.value(kind, extra, indent)))
        return "#%d" % oid

    def array(self, indent):
        s = self.s
        oid, shape, rank = s.i32(), s.u8(), s.i32()
        self.claim(oid)
        lengths = [s.i32() for _ in range(rank)]
        if shape in (3, 4, 5):
            [s.i32() for _ in range(rank)]
        kind = s.u8()
        kinds_extra = self.member_types_one(kind)
        total = 1
        for n in lengths:
            total *= n
        self.emit(indent, "BinaryArray id=%d rank=%d lengths=%s type=%d %s" % (oid, rank, lengths, kind, kinds_extra))
        i = 0
        while i < total:
            if kind == 0:
                self.emit(indent + 1, "[%d]=%r" % (i, s.primitive(kinds_extra)))
                i += 1
                continue
            start = self.s.pos
            rtype = self.s.data[start]
            if rtype in (13, 14):
                s.u8()
                run = s.u8() if rtype == 13 else s.i32()
                self.emit(indent + 1, "[%d..%d]=null" % (i, i + run - 1))
                i += run
            else:
                self.emit(indent + 1, "[%d]=%s" % (i, self.record(indent + 1, as_value=True)))
                i += 1
        return "#%d" % oid

    def member_types_one(self, kind):
        if kind in (0, 7):
            return self.s.u8()
        if kind == 3:
            return self.s.string()
        if kind == 4:
            return (self.s.string(), self.s.i32())
        return None

    def emit(self, indent, text):
        self.lines.append("  " * indent + text)

    def record(self, indent=0, as_value=False):
        s = self.s
        rtype = s.u8()
        if rtype == 12:             # BinaryLibrary, may precede the record that needs it
            lid, name = s.i32(), s.string()
            self.claim(lid)
            self.emit(indent, "BinaryLibrary id=%d %s" % (lid, name))
            return self.record(indent, as_value) if as_value else None
        if rtype == 9:
            return "ref(%d)" % s.i32()
        if rtype == 10:
            return "null"
        if rtype in (1, 4, 5):
            return self.class_record(rtype, indent)
        if rtype == 7:
            return self.array(indent)
        if rtype == 6:
            oid, text = s.i32(), s.string()
            self.claim(oid)
            return "string#%d %r" % (oid, text)
        if rtype == 11:
            self.emit(indent, "MessageEnd")
            return "end"
        raise ValueError("record type %d at %d not handled" % (rtype, s.pos - 1))

    def run(self):
        s = self.s
        if s.u8() != 0:
            raise ValueError("no SerializationHeaderRecord")
        root, header, major, minor = s.i32(), s.i32(), s.i32(), s.i32()
        self.emit(0, "SerializationHeader root=%d header=%d version=%d.%d" % (root, header, major, minor))
        while self.record() != "end":
            pass
        self.emit(0, "consumed %d of %d bytes" % (s.pos, len(s.data)))


def main():
    with open(sys.argv[1], "rb") as f:
        dumper = Dumper(f.read())
    try:
        dumper.run()
    except (ValueError, KeyError, UnicodeDecodeError, struct.error) as e:
        print("\n".join(dumper.lines))
        print("error: %s" % e)
        return 1
    print("\n".join(dumper.lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
