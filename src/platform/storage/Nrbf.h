#pragma once
// The .NET Remoting Binary Format (NRBF, [MS-NRBF]) for the records this program saves: a small
// generic object model, a writer that lays it out as the .NET BinaryFormatter does, and a strict
// reader.
//
// The model: a Document holds objects by id. An object is a class instance (a shape naming its class,
// library, members and member types, plus one value per member) or a one-dimensional array (an element
// type plus one value per item). A value is null, a primitive, a reference to another object by id,
// or an inline object (a value-type instance written in place, with a negative id, as .NET writes
// structs held by an array).
//
// Reading is the attack surface (a saved file may come from anywhere): every length is bounded by the
// bytes left, nesting is bounded, only the record kinds the writer produces are accepted, and the
// caller's accept function vets each class shape before any of its values is read.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The primitive types this program stores. Others exist in the format; the reader refuses them.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Int32 = 8,
    SByte = 10,
};

// A member's or an array element's remoting type.
struct MemberType {
    BinaryType binaryType = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive
    std::string className;                           // for SystemClass and Class
    int32_t libraryId = 0;                           // for Class

    static MemberType primitiveOf(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
    static MemberType systemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), 0};
    }
    static MemberType userClass(std::string name, int32_t library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), library};
    }
    bool operator==(const MemberType&) const = default;
};

// A class's metadata. libraryId 0 marks a class of the system library (mscorlib).
struct ClassShape {
    std::string name;
    int32_t libraryId = 0;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;

    bool isSystem() const { return libraryId == 0; }
    bool operator==(const ClassShape&) const = default;
};

struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference, Inline };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Int32;
    int64_t number = 0;  // the primitive's value (booleans as 0 or 1)
    int32_t id = 0;      // the object referred to or held inline

    static Value null() { return {}; }
    static Value boolean(bool b) { return {Kind::Primitive, PrimitiveType::Boolean, b ? 1 : 0, 0}; }
    static Value byte(uint8_t v) { return {Kind::Primitive, PrimitiveType::Byte, v, 0}; }
    static Value sbyte(int8_t v) { return {Kind::Primitive, PrimitiveType::SByte, v, 0}; }
    static Value int32(int32_t v) { return {Kind::Primitive, PrimitiveType::Int32, v, 0}; }
    static Value reference(int32_t id) { return {Kind::Reference, PrimitiveType::Int32, 0, id}; }
    static Value inlineObject(int32_t id) { return {Kind::Inline, PrimitiveType::Int32, 0, id}; }
};

struct Object {
    int32_t id = 0;
    bool isArray = false;
    std::shared_ptr<const ClassShape> shape;  // class instances
    MemberType elementType;                   // arrays
    std::vector<Value> values;                // one per member, or one per array item
};

struct Document {
    int32_t rootId = 1;
    std::map<int32_t, std::string> libraries;  // library id -> library name
    std::map<int32_t, Object> objects;

    const Object* find(int32_t id) const {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : &it->second;
    }
};

// Writes the document: header, then the objects reachable from the root in the order the
// BinaryFormatter schedules them (breadth first, members in order), each library record just before
// the first record that needs it, the first instance of each class with its members and types and
// later ones by class id, runs of nulls in arrays collapsed, and the end-of-message record.
// Objects not reachable from the root are not written.
std::string write(const Document& document);

// Vets a class shape the first time it is met. Return false to refuse the stream.
using AcceptClass = std::function<bool(const ClassShape&, const std::map<int32_t, std::string>& libraries)>;

struct ReadResult {
    std::optional<Document> document;
    std::string error;  // why reading failed, for the log
};

// Reads one stream, stopping at its end-of-message record; bytes after it are ignored. Fails cleanly
// (no document, a reason) on anything malformed, unexpected or refused by accept, and when a
// reference names an object the stream does not hold.
ReadResult read(const std::string& bytes, const AcceptClass& accept);

}  // namespace platform::nrbf
