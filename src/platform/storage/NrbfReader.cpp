/*
 * Parses one NRBF stream into a Document, keeping its nesting on an explicit stack. While a frame
 * is open, Reader::run has fillNext extend that object; otherwise it reads a top-level record. A
 * record that starts an object enters it in the document and pushes a frame, which is popped once
 * its count of values is reached. Class shapes are remembered by the id of the object that
 * introduced them, for later records to name. Errors are thrown as Failure and become a reason in
 * read.
 */
#include <cstring>
#include <vector>

#include "platform/storage/Nrbf.h"

namespace platform::nrbf {

namespace {

// Far above anything this program writes (a move list's capacity, 300 stages), small enough that a
// hostile stream of null runs cannot make the reader allocate without bound.
constexpr int32_t kMaxArrayLength = 1 << 16;
// Caps the whole stream, where the array limit bounds one array: sixteen arrays of 65536 items
// reach 1048576 exactly and pass, but one more value is refused.
constexpr size_t kMaxValues = 1 << 20;
constexpr size_t kMaxDepth = 32;

// Thrown from any depth of the parse and caught in read, so helpers need no error returns.
struct Failure {
    std::string reason;
};

[[noreturn]] void fail(std::string reason) {
    throw Failure{std::move(reason)};
}

// A cursor over bytes it does not own: the string must outlive it. Each read checks the bytes left
// first.
class Input {
  public:
    explicit Input(const std::string& bytes)
        : _data(reinterpret_cast<const uint8_t*>(bytes.data())), _size(bytes.size()) {}

    size_t left() const { return _size - _pos; }

    uint8_t u8() {
        if (left() < 1) fail("stream ends early");
        return _data[_pos++];
    }
    int32_t i32() {
        if (left() < 4) fail("stream ends early");
        uint32_t u = 0;
        // Least significant byte first, whatever the host's order: 2c 01 00 00 gives 300.
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(_data[_pos + i]) << (8 * i);
        _pos += 4;
        return static_cast<int32_t>(u);
    }
    std::string text() {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) fail("string length too long");
            uint8_t group = u8();
            // The fifth group starts at bit 28 and may set just its low three bits, which keeps
            // the length below 2^31. A shorter case: ac 02 gives 0x2c + (2 << 7) = 300.
            if (shift == 28 && (group & 0xf8)) fail("string length too long");
            length |= static_cast<uint32_t>(group & 0x7f) << shift;
            if (!(group & 0x80)) break;
        }
        if (length > left()) fail("string longer than the stream");
        std::string s(reinterpret_cast<const char*>(_data + _pos), length);
        _pos += length;
        return s;
    }
    // A count that must be satisfiable by the bytes left, each item taking at least minBytes.
    int32_t count(size_t minBytes) {
        int32_t n = i32();
        // With 11 bytes left and minBytes 2, a count of 5 passes and 6 fails.
        if (n < 0 || static_cast<size_t>(n) * minBytes > left()) fail("count exceeds the stream");
        return n;
    }

  private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};

bool knownPrimitive(uint8_t p) {
    switch (static_cast<PrimitiveType>(p)) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Int32:
        case PrimitiveType::SByte:
            return true;
    }
    return false;
}

// Holds the state of one parse. run moves the document out, so an instance serves once.
class Reader {
  public:
    Reader(const std::string& bytes, const AcceptClass& accept) : _in(bytes), _accept(accept) {}

    Document run() {
        if (_in.u8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) fail("no stream header");
        _doc.rootId = _in.i32();
        _in.i32();  // header id, unused
        int32_t major = _in.i32();
        int32_t minor = _in.i32();
        if (major != 1 || minor != 0) fail("unknown format version");

        // One loop, an explicit stack of objects being filled: nesting costs no native stack.
        for (;;) {
            if (!_stack.empty()) {
                Frame& frame = _stack.back();
                // Tested before any byte is read, so an object with no members or items closes at
                // once. The pop leaves frame dangling, hence the immediate continue.
                if (frame.object->values.size() >= frame.count) {
                    _stack.pop_back();
                    continue;
                }
                fillNext(frame);
                continue;
            }
            uint8_t type = _in.u8();
            // Accepted only with no object open. Inside an object the same byte goes to fillNext,
            // which refuses it, so no object is left part filled.
            if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
                library();
                continue;
            }
            if (!objectRecord(type)) fail("unexpected record " + std::to_string(type));
        }
        checkReferences();
        return std::move(_doc);
    }

  private:
    struct Frame {
        Object* object;
        size_t count;
    };

    void library() {
        int32_t id = _in.i32();
        std::string name = _in.text();
        // Id 0 marks the system library in a ClassShape, so a stream may not define it. A repeated
        // id is refused too.
        if (id <= 0 || !_doc.libraries.emplace(id, std::move(name)).second) fail("bad library id");
    }

    MemberType memberType(BinaryType binaryType) {
        MemberType type;
        type.binaryType = binaryType;
        switch (binaryType) {
            case BinaryType::Primitive: {
                uint8_t p = _in.u8();
                if (!knownPrimitive(p)) fail("primitive type " + std::to_string(p) + " is never saved");
                type.primitive = static_cast<PrimitiveType>(p);
                break;
            }
            case BinaryType::SystemClass:
                type.className = _in.text();
                break;
            case BinaryType::Class:
                type.className = _in.text();
                type.libraryId = _in.i32();
                if (!_doc.libraries.count(type.libraryId)) fail("member type names an unknown library");
                break;
            default:
                fail("member kind " + std::to_string(static_cast<int>(binaryType)) + " is never saved");
        }
        return type;
    }

    BinaryType binaryType() {
        uint8_t b = _in.u8();
        if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) fail("bad member kind");
        return static_cast<BinaryType>(b);
    }

    // Frames keep pointers to the objects returned here, which relies on std::map not moving its
    // elements on insertion. Negative ids pass, as inline objects use them.
    Object& newObject(int32_t id) {
        if (id == 0) fail("object id 0");
        auto [it, fresh] = _doc.objects.try_emplace(id);
        if (!fresh) fail("object id " + std::to_string(id) + " used twice");
        it->second.id = id;
        return it->second;
    }

    // Opens an object for filling. The limits are tested before reserve, and the full count is
    // charged now, before any value arrives.
    void push(Object& object, size_t count) {
        if (_stack.size() >= kMaxDepth) fail("objects nested too deep");
        _values += count;
        if (_values > kMaxValues) fail("too many values");
        object.values.reserve(count);
        _stack.push_back(Frame{&object, count});
    }

    // Reads the rest of a class or array record whose type byte was just read; false when the type
    // is not one of them.
    bool objectRecord(uint8_t type) {
        switch (static_cast<RecordType>(type)) {
            case RecordType::ClassWithId: {
                int32_t id = _in.i32();
                int32_t metadataId = _in.i32();
                // The id names the object whose record carried the full shape, so that record must
                // come first. Both objects then share one ClassShape.
                auto it = _metadata.find(metadataId);
                if (it == _metadata.end()) fail("class id refers to no class");
                Object& object = newObject(id);
                object.shape = it->second;
                push(object, object.shape->memberTypes.size());
                return true;
            }
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                int32_t id = _in.i32();
                auto shape = std::make_shared<ClassShape>();
                shape->name = _in.text();
                int32_t members = _in.count(2);  // a name and a kind per member, at least
                for (int32_t i = 0; i < members; ++i) shape->memberNames.push_back(_in.text());
                std::vector<BinaryType> kinds;
                // The stream holds all names, then all kinds, then the kinds' extra data, so the
                // kinds must be collected before memberType can read on.
                for (int32_t i = 0; i < members; ++i) kinds.push_back(binaryType());
                for (BinaryType kind : kinds) shape->memberTypes.push_back(memberType(kind));
                if (static_cast<RecordType>(type) == RecordType::ClassWithMembersAndTypes) {
                    shape->libraryId = _in.i32();
                    if (!_doc.libraries.count(shape->libraryId)) fail("class names an unknown library");
                }
                // An empty accept function refuses the class. Later ClassWithId records reuse the
                // accepted shape without asking again.
                if (!_accept || !_accept(*shape, _doc.libraries))
                    fail("class " + shape->name + " is not accepted");
                Object& object = newObject(id);
                object.shape = shape;
                // Registered before the members are read, so an object nested inside this one can
                // already name its class by this id.
                _metadata[id] = shape;
                push(object, shape->memberTypes.size());
                return true;
            }
            case RecordType::BinaryArray: {
                int32_t id = _in.i32();
                if (_in.u8() != 0) fail("only single-dimension arrays are saved");
                if (_in.i32() != 1) fail("only rank-1 arrays are saved");
                int32_t length = _in.i32();
                // Not tied to the bytes left, as count would do, because a few bytes of null run
                // can fill a long array.
                if (length < 0 || length > kMaxArrayLength) fail("bad array length");
                BinaryType kind = binaryType();
                if (kind != BinaryType::Class && kind != BinaryType::SystemClass)
                    fail("array of a kind never saved");
                MemberType element = memberType(kind);
                Object& array = newObject(id);
                array.isArray = true;
                array.elementType = std::move(element);
                push(array, static_cast<size_t>(length));
                return true;
            }
            default:
                return false;
        }
    }

    // Appends the next value, or a run of nulls. The number of values held is the index of the
    // next member, so values must be added in order.
    void fillNext(Frame& frame) {
        Object& object = *frame.object;
        if (!object.isArray) {
            const MemberType& type = object.shape->memberTypes[object.values.size()];
            // Primitive members are bare bytes with no record type in front; other members and
            // array items start with one.
            if (type.binaryType == BinaryType::Primitive) {
                object.values.push_back(primitive(type.primitive));
                return;
            }
        }
        for (;;) {
            uint8_t type = _in.u8();
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    // A library record may precede a value but fills no slot, so the loop reads on
                    // for the value itself.
                    library();
                    continue;
                case RecordType::MemberReference: {
                    int32_t id = _in.i32();
                    if (id <= 0) fail("reference to a non-positive id");
                    object.values.push_back(Value::reference(id));
                    return;
                }
                case RecordType::ObjectNull:
                    object.values.push_back(Value::null());
                    return;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!object.isArray) fail("null run outside an array");
                    int64_t run = static_cast<RecordType>(type) == RecordType::ObjectNullMultiple256
                                      ? _in.u8()
                                      : _in.i32();
                    // With count 10 and 4 values held, a run of 6 passes and 7 fails. Testing for
                    // less than 1 first keeps negative runs out of the unsigned comparison.
                    if (run < 1 || static_cast<uint64_t>(run) > frame.count - object.values.size()) {
                        fail("null run beyond the array");
                    }
                    object.values.insert(object.values.end(), static_cast<size_t>(run), Value::null());
                    return;
                }
                default: {
                    // A value type written in place. Its record joins the stack above this frame;
                    // frame may move when the stack grows, so take what is needed first.
                    Object* parent = frame.object;
                    if (!objectRecord(type))
                        fail("unexpected record " + std::to_string(type) + " as a value");
                    // objectRecord has just pushed the child, so the top frame is the child's. The
                    // parent's slot is taken now, and run fills the child before it returns to the
                    // parent.
                    parent->values.push_back(Value::inlineObject(_stack.back().object->id));
                    return;
                }
            }
        }
    }

    Value primitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean: {
                uint8_t b = _in.u8();
                if (b > 1) fail("bad boolean");
                return Value::boolean(b != 0);
            }
            case PrimitiveType::Byte:
                return Value::byte(_in.u8());
            case PrimitiveType::SByte:
                return Value::sbyte(static_cast<int8_t>(_in.u8()));
            case PrimitiveType::Int32:
                return Value::int32(_in.i32());
        }
        fail("bad primitive");
    }

    // Runs after the whole stream is in, because a reference may come before the object it names.
    // Cycles pass, as just the ids are looked up.
    void checkReferences() {
        const Object* root = _doc.find(_doc.rootId);
        if (!root) fail("the root object is missing");
        for (const auto& [id, object] : _doc.objects) {
            for (const Value& v : object.values) {
                if ((v.kind == Value::Kind::Reference || v.kind == Value::Kind::Inline) && !_doc.find(v.id)) {
                    fail("reference to missing object " + std::to_string(v.id));
                }
            }
        }
    }

    Input _in;
    const AcceptClass& _accept;
    Document _doc;
    std::vector<Frame> _stack;
    std::map<int32_t, std::shared_ptr<const ClassShape>> _metadata;
    size_t _values = 0;
};

}  // namespace

ReadResult read(const std::string& bytes, const AcceptClass& accept) {
    ReadResult result;
    try {
        result.document = Reader(bytes, accept).run();
    } catch (const Failure& failure) {
        result.document.reset();
        result.error = failure.reason;
    } catch (const std::bad_alloc&) {
        result.document.reset();
        result.error = "out of memory";
    }
    return result;
}

}  // namespace platform::nrbf
