/*
 * Exercises the binary record reader and writer on small documents built in memory. The written
 * form of twoPoints is pinned byte by byte once, and the tests that cut or patch a stream rely on
 * those offsets, so a change to twoPoints or to the layout moves them too. Reading takes a
 * callback that decides on classes; acceptAll lets them pass so that only the stream itself is
 * judged. A failed read shows as an absent document together with an error text.
 */
#include "platform/storage/Nrbf.h"

#include <gtest/gtest.h>

namespace nrbf = platform::nrbf;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

bool acceptAll(const nrbf::ClassShape&, const std::map<int32_t, std::string>&) {
    return true;
}

// Takes ints so that values such as 0xff can be listed without a narrowing error; each is cut to
// one byte.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

// Class "P" in library 2 with an Int32 "a" and a reference "n" to another P.
std::shared_ptr<nrbf::ClassShape> pointShape() {
    auto shape = std::make_shared<nrbf::ClassShape>();
    shape->name = "P";
    shape->libraryId = 2;
    shape->memberNames = {"a", "n"};
    shape->memberTypes = {MemberType::primitiveOf(PrimitiveType::Int32), MemberType::userClass("P", 2)};
    return shape;
}

// Object 1 points at object 3, which ends the chain with null. Both hold the same shape, and the
// writer then spells the class out once and lets object 3 refer back to object 1.
nrbf::Document twoPoints() {
    nrbf::Document doc;
    doc.rootId = 1;
    doc.libraries[2] = "Lib";
    auto shape = pointShape();
    doc.objects[1] = nrbf::Object{1, false, shape, {}, {Value::int32(5), Value::reference(3)}};
    doc.objects[3] = nrbf::Object{3, false, shape, {}, {Value::int32(-1), Value::null()}};
    return doc;
}

}  // namespace

// The layout checked byte by byte against the record definitions of the format documentation.
TEST(Nrbf, WriterLaysOutRecordsAsTheFormatDefines) {
    std::string expected = bytes({
        0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0,
        0,                                                     // header: root 1, header -1, v1.0
        0x0c, 2, 0, 0, 0, 3, 'L', 'i', 'b',                    // BinaryLibrary 2 "Lib"
        0x05, 1, 0, 0, 0, 1, 'P', 2, 0, 0, 0, 1, 'a', 1, 'n',  // ClassWithMembersAndTypes:
                                                               // ClassInfo
        0x00, 0x04,                                            // BinaryTypeEnums: Primitive, Class
        0x08, 1, 'P', 2, 0, 0, 0,                              // Int32; ClassTypeInfo "P" lib 2
        2, 0, 0, 0,                                            // LibraryId
        5, 0, 0, 0, 0x09, 3, 0, 0, 0,                          // a = 5, n = MemberReference 3
        0x01, 3, 0, 0, 0, 1, 0, 0, 0,                          // ClassWithId 3, metadata of 1
        0xff, 0xff, 0xff, 0xff, 0x0a,                          // a = -1, n = ObjectNull
        0x0b,                                                  // MessageEnd
    });
    EXPECT_EQ(nrbf::write(twoPoints()), expected);
}

TEST(Nrbf, LongStringsUseSevenBitLengthGroups) {
    nrbf::Document doc = twoPoints();
    doc.libraries[2] = std::string(200, 'x');
    std::string out = nrbf::write(doc);
    // The 17-byte header comes first, then the record byte and the four bytes of the id. Length
    // 200 is 1 * 128 + 72: the low seven bits, 0x48, go first with the high bit set to say more
    // follows, giving 0xc8, then 0x01.
    EXPECT_EQ(out.substr(17, 7), bytes({0x0c, 2, 0, 0, 0, 0xc8, 0x01}));
    auto back = nrbf::read(out, acceptAll);
    ASSERT_TRUE(back.document) << back.error;
    EXPECT_EQ(back.document->libraries.at(2), doc.libraries[2]);
}

TEST(Nrbf, ArraysNullRunsInlineObjectsAndClassIdsRoundTrip) {
    nrbf::Document doc;
    doc.rootId = 1;
    doc.libraries[2] = "Lib";
    auto shape = pointShape();
    auto holder = std::make_shared<nrbf::ClassShape>();
    holder->name = "System.Holder";
    holder->memberNames = {"items", "flag", "b", "s"};
    holder->memberTypes = {MemberType::systemClass("P[]"), MemberType::primitiveOf(PrimitiveType::Boolean),
                           MemberType::primitiveOf(PrimitiveType::Byte),
                           MemberType::primitiveOf(PrimitiveType::SByte)};
    doc.objects[1] =
        nrbf::Object{1,
                     false,
                     holder,
                     {},
                     {Value::reference(2), Value::boolean(true), Value::byte(200), Value::sbyte(-5)}};
    // Object 2 and library 2 can share the id here because the document keeps objects and
    // libraries in separate maps.
    nrbf::Object array{2, true, nullptr, MemberType::userClass("P", 2), {}};
    // Runs of 1, 2, 255, 256 and 300 nulls between the items.
    int32_t next = 10;
    // The sizes sit on both sides of the limit of a one-byte count: 255 is the largest that fits
    // and 256 needs the four-byte form.
    for (int run : {1, 2, 255, 256, 300}) {
        array.values.push_back(Value::reference(next));
        doc.objects[next] = nrbf::Object{next, false, shape, {}, {Value::int32(next), Value::null()}};
        ++next;
        array.values.insert(array.values.end(), run, Value::null());
    }
    // The inline object is written in place but still lives in doc.objects, under a negative id,
    // and can itself refer to an ordinary object such as 10.
    array.values.push_back(Value::inlineObject(-1));
    doc.objects[-1] = nrbf::Object{-1, false, shape, {}, {Value::int32(42), Value::reference(10)}};
    doc.objects[2] = array;

    std::string out = nrbf::write(doc);
    auto back = nrbf::read(out, acceptAll);
    ASSERT_TRUE(back.document) << back.error;
    const nrbf::Document& read = *back.document;
    ASSERT_EQ(read.objects.size(), doc.objects.size());
    for (const auto& [id, object] : doc.objects) {
        SCOPED_TRACE(id);
        const nrbf::Object* got = read.find(id);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->isArray, object.isArray);
        if (object.isArray) {
            EXPECT_EQ(got->elementType, object.elementType);
        } else {
            EXPECT_EQ(*got->shape, *object.shape);
        }
        ASSERT_EQ(got->values.size(), object.values.size());
        for (size_t i = 0; i < object.values.size(); ++i) {
            EXPECT_EQ(got->values[i].kind, object.values[i].kind);
            EXPECT_EQ(got->values[i].number, object.values[i].number);
            EXPECT_EQ(got->values[i].id, object.values[i].id);
        }
    }
    // Each null run is one record: ObjectNull, ObjectNullMultiple256 (2, 255), ObjectNullMultiple (256, 300).
    EXPECT_NE(out.find(bytes({0x0d, 0xff})), std::string::npos);
    // 300 is 0x012c, stored low byte first.
    EXPECT_NE(out.find(bytes({0x0e, 0x2c, 0x01, 0, 0})), std::string::npos);
}

TEST(Nrbf, BytesAfterTheEndAreIgnored) {
    std::string out = nrbf::write(twoPoints());
    EXPECT_TRUE(nrbf::read(out + "garbage that is not a record", acceptAll).document);
}

TEST(Nrbf, EveryTruncationFailsCleanly) {
    std::string out = nrbf::write(twoPoints());
    for (size_t n = 0; n < out.size(); ++n) {
        auto result = nrbf::read(out.substr(0, n), acceptAll);
        EXPECT_FALSE(result.document) << n;
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(Nrbf, MalformedStreamsAreRefused) {
    std::string good = nrbf::write(twoPoints());
    // The offsets count into the layout checked above: 9 is the major version, 22 the library
    // name's length, 33 the member count, 41 and 43 the type of "a", 46 the library of "n", 59 the
    // id "n" refers to, 64 the second object's id and 68 the object it takes its class from.
    // Replacing as many bytes as are given keeps the length of the stream.
    auto patched = [&](size_t at, std::initializer_list<int> with) {
        std::string s = good;
        s.replace(at, with.size(), bytes(with));
        return s;
    };
    struct Case {
        const char* what;
        std::string stream;
    } cases[] = {
        {"no header", good.substr(1)},
        {"version 2", patched(9, {2})},
        {"root missing", patched(1, {9})},
        {"library name longer than the stream", patched(22, {0xff, 0xff, 0xff, 0x7f})},
        {"member count beyond the stream", patched(33, {0xff, 0xff, 0, 0})},
        {"unknown library", patched(46, {7})},
        {"unknown primitive", patched(43, {0x12})},
        {"member kind never saved", patched(41, {0x01})},
        {"reference to a missing object", patched(59, {4})},
        {"class id of no class", patched(68, {9})},
        {"duplicate object id", patched(64, {1})},
        {"string record", patched(62, {0x06})},
        {"no message end", good.substr(0, good.size() - 1) + bytes({0x0a})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = nrbf::read(c.stream, acceptAll);
        EXPECT_FALSE(result.document);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(Nrbf, TheCallerVetsEveryClass) {
    std::string out = nrbf::write(twoPoints());
    int seen = 0;
    // The callback can look up the library, since its record comes before the class. It runs once
    // for two objects of one class, and its refusal fails the read.
    auto refuse = [&](const nrbf::ClassShape& shape, const std::map<int32_t, std::string>& libraries) {
        ++seen;
        EXPECT_EQ(shape.name, "P");
        EXPECT_EQ(libraries.at(shape.libraryId), "Lib");
        return false;
    };
    auto result = nrbf::read(out, refuse);
    EXPECT_FALSE(result.document);
    EXPECT_EQ(seen, 1);
}

TEST(Nrbf, DeepInlineNestingIsBoundedWithoutRecursion) {
    // Thousands of inline records each opening inside the previous one's member.
    std::string good = nrbf::write(twoPoints());
    std::string head = good.substr(0, 58);  // up to the first object's "n" value
    std::string nested = bytes({0x01, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});  // ClassWithId, a = 0
    std::string s = head;
    // Each record stops where its "n" is due, and the next one starts there. The ids run from -1
    // to -5000 without repeating, so a duplicate id cannot be the reason for the refusal.
    for (int i = 0; i < 5000; ++i) {
        std::string one = nested;
        int32_t id = -(i + 1);
        for (int k = 0; k < 4; ++k)
            one[1 + k] = static_cast<char>((static_cast<uint32_t>(id) >> (8 * k)) & 0xff);
        s += one;
    }
    auto result = nrbf::read(s, acceptAll);
    EXPECT_FALSE(result.document);
    // The stream also ends unfinished, so the error text is checked to show that the depth limit
    // stopped the read and not the missing end.
    EXPECT_NE(result.error.find("deep"), std::string::npos) << result.error;
}
