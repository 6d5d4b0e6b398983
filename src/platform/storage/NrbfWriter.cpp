/*
 * Serialises a Document into one string. Referenced objects wait in a queue that Writer::run
 * empties front first, while inline objects are written on the spot by recursion. Writing a
 * reference schedules its target, so starting from the root reaches what it leads to. The sets of
 * scheduled ids and written libraries and the map of class metadata keep objects, libraries and
 * class descriptions from being repeated.
 */
#include <deque>
#include <set>
#include <utility>

#include "platform/storage/Nrbf.h"

namespace platform::nrbf {

namespace {

class Out {
  public:
    void u8(uint8_t v) { _bytes.push_back(static_cast<char>(v)); }
    void i32(int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(u >> (8 * i)));
    }
    void record(RecordType type) { u8(static_cast<uint8_t>(type)); }
    // LengthPrefixedString: the UTF-8 byte count in 7-bit groups, low group first.
    void text(const std::string& s) {
        uint32_t length = static_cast<uint32_t>(s.size());
        // A do loop, so that an empty string still gets its one length byte of 0. A length of 300
        // gives ac 02: the low seven bits with the continuation bit set, then the rest.
        do {
            uint8_t group = length & 0x7f;
            length >>= 7;
            u8(length ? (group | 0x80) : group);
        } while (length);
        _bytes += s;
    }
    std::string take() { return std::move(_bytes); }

  private:
    std::string _bytes;
};

class Writer {
  public:
    explicit Writer(const Document& document) : _doc(document) {}

    std::string run() {
        _out.record(RecordType::SerializedStreamHeader);
        _out.i32(_doc.rootId);
        _out.i32(-1);  // header id: the BinaryFormatter writes -1 when there are no headers
        _out.i32(1);   // major version
        _out.i32(0);   // minor version
        schedule(_doc.rootId);
        while (!_queue.empty()) {
            int32_t id = _queue.front();
            _queue.pop_front();
            if (const Object* object = _doc.find(id)) writeObject(*object);
        }
        _out.record(RecordType::MessageEnd);
        return _out.take();
    }

  private:
    void schedule(int32_t id) {
        // An id is marked when it is queued, not when it is written, so a cycle or an object
        // referred to twice is queued once.
        if (_scheduled.insert(id).second) _queue.push_back(id);
    }

    void library(int32_t id) {
        // Id 0 is the system library and has no record; an id already written is skipped.
        if (id <= 0 || !_librariesWritten.insert(id).second) return;
        auto it = _doc.libraries.find(id);
        _out.record(RecordType::BinaryLibrary);
        _out.i32(id);
        _out.text(it == _doc.libraries.end() ? std::string() : it->second);
    }

    void librariesOf(const MemberType& type) {
        if (type.binaryType == BinaryType::Class) library(type.libraryId);
    }

    // Must follow the order of the kind bytes, as a reader matches the two by position. Kinds not
    // listed have no extra data.
    void additionalInfo(const MemberType& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                _out.u8(static_cast<uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass:
                _out.text(type.className);
                break;
            case BinaryType::Class:
                _out.text(type.className);
                _out.i32(type.libraryId);
                break;
            default:
                break;
        }
    }

    void writeObject(const Object& object) {
        if (object.isArray) {
            writeArray(object);
        } else {
            writeClass(object);
        }
    }

    void writeArray(const Object& array) {
        // Comes before the array record begins, since a library record cannot sit inside its
        // header.
        librariesOf(array.elementType);
        _out.record(RecordType::BinaryArray);
        _out.i32(array.id);
        _out.u8(0);   // BinaryArrayTypeEnum Single
        _out.i32(1);  // rank
        _out.i32(static_cast<int32_t>(array.values.size()));
        _out.u8(static_cast<uint8_t>(array.elementType.binaryType));
        additionalInfo(array.elementType);
        if (array.elementType.binaryType == BinaryType::Primitive) {
            for (const Value& v : array.values) primitive(array.elementType.primitive, v);
            return;
        }
        // Nulls are gathered into runs and other items go out singly. Item, three nulls, item
        // gives a record, ObjectNullMultiple256 with 3, and a record.
        for (size_t i = 0; i < array.values.size();) {
            if (array.values[i].kind != Value::Kind::Null) {
                value(array.values[i]);
                ++i;
                continue;
            }
            size_t run = 0;
            while (i + run < array.values.size() && array.values[i + run].kind == Value::Kind::Null) ++run;
            // The one-byte count holds up to 255, so a run of 255 takes two bytes and one of 256
            // takes five.
            if (run == 1) {
                _out.record(RecordType::ObjectNull);
            } else if (run < 256) {
                _out.record(RecordType::ObjectNullMultiple256);
                _out.u8(static_cast<uint8_t>(run));
            } else {
                _out.record(RecordType::ObjectNullMultiple);
                _out.i32(static_cast<int32_t>(run));
            }
            i += run;
        }
    }

    void writeClass(const Object& object) {
        const ClassShape& shape = *object.shape;
        library(shape.libraryId);
        for (const MemberType& type : shape.memberTypes) librariesOf(type);

        // Name and library together identify a class. Instances that share them must share the
        // member layout too, because later ones carry just the id of the first and are read by its
        // shape.
        auto key = std::make_pair(shape.name, shape.libraryId);
        auto known = _metadata.find(key);
        if (known != _metadata.end()) {
            _out.record(RecordType::ClassWithId);
            _out.i32(object.id);
            _out.i32(known->second);
        } else {
            // Entered before the values go out, so an inline object of the same class nested in
            // this one can refer to it.
            _metadata.emplace(key, object.id);
            _out.record(shape.isSystem() ? RecordType::SystemClassWithMembersAndTypes
                                         : RecordType::ClassWithMembersAndTypes);
            _out.i32(object.id);
            _out.text(shape.name);
            _out.i32(static_cast<int32_t>(shape.memberNames.size()));
            for (const std::string& name : shape.memberNames) _out.text(name);
            for (const MemberType& type : shape.memberTypes) _out.u8(static_cast<uint8_t>(type.binaryType));
            for (const MemberType& type : shape.memberTypes) additionalInfo(type);
            if (!shape.isSystem()) _out.i32(shape.libraryId);
        }
        for (size_t i = 0; i < shape.memberTypes.size(); ++i) {
            // Missing trailing values are filled in: null for an object member, 0 or false for a
            // primitive one.
            const Value& v = i < object.values.size() ? object.values[i] : Value();
            if (shape.memberTypes[i].binaryType == BinaryType::Primitive) {
                primitive(shape.memberTypes[i].primitive, v);
            } else {
                value(v);
            }
        }
    }

    // The declared type sets the width, not the value's own tag: -1 as SByte is the byte ff, as
    // Int32 four of them.
    void primitive(PrimitiveType type, const Value& v) {
        switch (type) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                _out.u8(static_cast<uint8_t>(v.number));
                break;
            case PrimitiveType::Int32:
                _out.i32(static_cast<int32_t>(v.number));
                break;
        }
    }

    void value(const Value& v) {
        switch (v.kind) {
            case Value::Kind::Null:
            case Value::Kind::Primitive:  // a primitive where an object belongs: written as absent
                _out.record(RecordType::ObjectNull);
                break;
            case Value::Kind::Reference:
                _out.record(RecordType::MemberReference);
                _out.i32(v.id);
                // Just queued here; the target is written after the objects already waiting, which
                // gives the breadth-first order.
                schedule(v.id);
                break;
            case Value::Kind::Inline:
                if (const Object* object = _doc.find(v.id)) {
                    writeObject(*object);
                } else {
                    _out.record(RecordType::ObjectNull);
                }
                break;
        }
    }

    const Document& _doc;
    Out _out;
    std::deque<int32_t> _queue;
    std::set<int32_t> _scheduled;
    std::set<int32_t> _librariesWritten;
    // Class name and library id, mapped to the id of the first object written with that shape.
    std::map<std::pair<std::string, int32_t>, int32_t> _metadata;
};

}  // namespace

std::string write(const Document& document) {
    return Writer(document).run();
}

}  // namespace platform::nrbf
