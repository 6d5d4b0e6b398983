/*
 * Converts a stage ladder to and from an NRBF object graph and moves the bytes to and from disk.
 * Encode builds the graph under fixed ids: the dictionary refers to an array of pairs, and each
 * pair refers to a stage record. Decode lets the reader admit only the class shapes acceptShape
 * knows, then follows the same references back into a map. Since it picks values by position, the
 * member order checked in acceptShape must agree with the order Encode writes. LoadData and Save
 * add the file access, the log lines and the error text.
 */
#include "settings/StageUtils.h"

#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Nrbf.h"
#include "settings/GameLibrary.h"

namespace nrbf = platform::nrbf;

namespace {

// Ids come from one counter, as the platform's serializer draws them: the dictionary 1, its comparer
// 2, the pair array 3, our library 4 (first needed by the pairs), then the stage records. A library
// must not share an id with an object: the platform's own decoder refuses such a stream.
constexpr int32_t kGameLibrary = 4;

const std::string kInt32 = std::string("System.Int32") + gamelib::kMscorlibSuffix;
const std::string kStageArg = std::string("StageInfo, ") + gamelib::kGameLibraryName;
// The prefixes end right after "System.Int32," so that reading does not depend on the library
// details that follow the comma, while Encode writes the full names.
const std::string kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[[System.Int32,";
const std::string kPairPrefix = "System.Collections.Generic.KeyValuePair`2[[System.Int32,";
const std::string kComparerPrefix = "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32,";

bool startsWith(const std::string& s, const std::string& prefix) {
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return s.compare(0, prefix.size(), prefix) == 0;
}
// The second generic argument names StageInfo, in whatever library the writer used.
bool namesStageInfo(const std::string& name) {
    // The brackets tie the match to the start of a generic argument, and the trailing comma
    // rejects longer class names that merely begin with StageInfo.
    return name.find("],[StageInfo,") != std::string::npos;
}

nrbf::MemberType int32Type() {
    return nrbf::MemberType::primitiveOf(nrbf::PrimitiveType::Int32);
}

// This order is the layout of a stage record. Encode's value list and Decode's indexes 0 to 4
// follow it by position, so a change here must be made in both.
const char* const kStageMembers[] = {"timePlay", "Id", "Star", "IsDone", "IsUnlock"};

// The dictionary's .NET hash-table size after inserting count entries one by one: 3 at first, and at
// each overflow the first prime of the runtime's table at or above twice the old size.
int32_t hashSizeFor(size_t count) {
    static const int32_t primes[] = {3,    7,    11,   17,   23,   29,   37,   47,   59,   71,   89,   107,
                                     131,  163,  197,  239,  293,  353,  431,  521,  631,  761,  919,  1103,
                                     1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419, 10103};
    // An empty dictionary has no table yet, which goes with Encode leaving out its pairs.
    if (count == 0) return 0;
    auto isPrime = [](int64_t n) {
        for (int64_t d = 2; d * d <= n; ++d)
            if (n % d == 0) return false;
        return n >= 2;
    };
    // Takes the first listed prime that is large enough; past the end of the list it searches
    // upward by trial division.
    auto primeAtLeast = [&](int64_t n) -> int64_t {
        for (int32_t p : primes)
            if (p >= n) return p;
        while (!isPrime(n)) ++n;
        return n;
    };
    // For a full ladder of 300 the size goes 3, 7, 17, 37, 89, 197, 431 and stops there, as 431 is
    // the first that holds 300 entries.
    int64_t size = 3;
    while (static_cast<size_t>(size) < count) size = primeAtLeast(size * 2);
    return static_cast<int32_t>(size);
}

// Checks names, member order and member types of a class before its objects are used. Anything not
// matched by a branch is refused, so a new class in the stream needs its own branch here.
bool acceptShape(const nrbf::ClassShape& shape) {
    const auto& names = shape.memberNames;
    const auto& types = shape.memberTypes;
    if (!shape.isSystem()) {
        if (shape.name != "StageInfo" || names.size() != 5) return false;
        for (size_t i = 0; i < 5; ++i)
            if (names[i] != kStageMembers[i] || !(types[i] == int32Type())) return false;
        return true;
    }
    if (startsWith(shape.name, kDictionaryPrefix) && namesStageInfo(shape.name)) {
        // Three members are the form of a dictionary without entries; the fourth, the pair array,
        // appears once there are some.
        if (names.size() != 3 && names.size() != 4) return false;
        if (names[0] != "Version" || !(types[0] == int32Type())) return false;
        if (names[1] != "Comparer" || types[1].binaryType != nrbf::BinaryType::SystemClass) return false;
        if (names[2] != "HashSize" || !(types[2] == int32Type())) return false;
        if (names.size() == 4 &&
            (names[3] != "KeyValuePairs" || types[3].binaryType != nrbf::BinaryType::SystemClass ||
             !startsWith(types[3].className, kPairPrefix)))
            return false;
        return true;
    }
    if (startsWith(shape.name, kComparerPrefix)) return names.empty();
    if (startsWith(shape.name, kPairPrefix) && namesStageInfo(shape.name)) {
        return names.size() == 2 && names[0] == "key" && types[0] == int32Type() && names[1] == "value" &&
               types[1].binaryType == nrbf::BinaryType::Class && types[1].className == "StageInfo";
    }
    return false;
}

// Returns false so that a bool function can report and leave in one statement; the reason is
// dropped when the caller passed no error pointer.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

// Builds the whole document in memory before writing it out. Each object's values must stand in
// the order of its shape's memberNames, because the two lists are matched by position.
std::string StageUtils::Encode(const StageMap& data) {
    nrbf::Document doc;
    doc.rootId = 1;
    doc.libraries[kGameLibrary] = gamelib::kGameLibraryName;

    const std::string pairName =
        "System.Collections.Generic.KeyValuePair`2[[" + kInt32 + "],[" + kStageArg + "]]";
    auto dictionary = std::make_shared<nrbf::ClassShape>();
    dictionary->name = "System.Collections.Generic.Dictionary`2[[" + kInt32 + "],[" + kStageArg + "]]";
    dictionary->memberNames = {"Version", "Comparer", "HashSize"};
    dictionary->memberTypes = {int32Type(),
                               nrbf::MemberType::systemClass(
                                   "System.Collections.Generic.GenericEqualityComparer`1[[" + kInt32 + "]]"),
                               int32Type()};
    // A dictionary that never held an entry has no table and writes no pairs.
    if (!data.empty()) {
        dictionary->memberNames.push_back("KeyValuePairs");
        dictionary->memberTypes.push_back(nrbf::MemberType::systemClass(pairName + "[]"));
    }

    // root is used again after object 2 has been inserted, so doc.objects must be a container that
    // keeps references valid on insertion.
    auto& root = doc.objects[1];
    root.id = 1;
    root.shape = dictionary;
    // The first value is Version: one step per inserted entry, so it equals the entry count. The
    // comparer and, further down, the pair array are linked by their ids 2 and 3.
    root.values = {nrbf::Value::int32(static_cast<int32_t>(data.size())), nrbf::Value::reference(2),
                   nrbf::Value::int32(hashSizeFor(data.size()))};

    auto comparer = std::make_shared<nrbf::ClassShape>();
    comparer->name = dictionary->memberTypes[1].className;
    doc.objects[2] = nrbf::Object{2, false, comparer, {}, {}};

    if (!data.empty()) {
        root.values.push_back(nrbf::Value::reference(3));
        auto pair = std::make_shared<nrbf::ClassShape>();
        pair->name = pairName;
        pair->memberNames = {"key", "value"};
        // The value member names the library by id, which must be the one registered in
        // doc.libraries and set on the stage shape.
        pair->memberTypes = {int32Type(), nrbf::MemberType::userClass("StageInfo", kGameLibrary)};
        auto stage = std::make_shared<nrbf::ClassShape>();
        stage->name = "StageInfo";
        stage->libraryId = kGameLibrary;
        for (const char* name : kStageMembers) {
            stage->memberNames.push_back(name);
            stage->memberTypes.push_back(int32Type());
        }

        nrbf::Object array;
        array.id = 3;
        array.isArray = true;
        array.elementType = nrbf::MemberType::systemClass(pairName);
        // Pairs are value types, written in place with negative ids; the records they point to
        // follow the array in order.
        int32_t next = 5;
        // Two id sequences run side by side: for stages 0 and 1 the pairs get -1 and -2 and the
        // records 5 and 6. Records start at 5 because 1 to 4 are taken.
        int32_t inlineId = -1;
        for (const auto& [key, info] : data) {
            nrbf::Object entry{inlineId, false, pair, {}, {nrbf::Value::int32(key), nrbf::Value::null()}};
            // An entry without a record keeps the null value and uses up no id, so the record ids
            // stay consecutive.
            if (info) {
                entry.values[1] = nrbf::Value::reference(next);
                doc.objects[next] =
                    nrbf::Object{next,
                                 false,
                                 stage,
                                 {},
                                 {nrbf::Value::int32(info->timePlay), nrbf::Value::int32(info->Id),
                                  nrbf::Value::int32(info->Star), nrbf::Value::int32(info->IsDone),
                                  nrbf::Value::int32(info->IsUnlock)}};
                ++next;
            }
            // The array holds the pair's id and doc.objects the pair itself, so both must use the
            // same inlineId before it is lowered.
            array.values.push_back(nrbf::Value::inlineObject(inlineId));
            doc.objects[inlineId] = std::move(entry);
            --inlineId;
        }
        doc.objects[3] = std::move(array);
    }
    return nrbf::write(doc);
}

std::optional<StageMap> StageUtils::Decode(const std::string& bytes, std::string* error) {
    // The filter runs while the stream is read, so a foreign class makes the read fail with the
    // reader's own message instead of reaching the walk below.
    nrbf::ReadResult result =
        nrbf::read(bytes, [](const nrbf::ClassShape& shape, const auto&) { return acceptShape(shape); });
    if (!result.document) {
        fail(error, result.error);
        return std::nullopt;
    }
    const nrbf::Document& doc = *result.document;
    const nrbf::Object* root = doc.find(doc.rootId);
    // Passing the shape filter is not enough, since a lone stage record or pair has an accepted
    // shape too; the root must be the dictionary.
    if (root->isArray || !startsWith(root->shape->name, kDictionaryPrefix)) {
        fail(error, "the root is not a stage dictionary");
        return std::nullopt;
    }
    StageMap map;
    // A missing or null pair array means a valid, empty dictionary, the form Encode gives an empty
    // map. Version, Comparer and HashSize are not used: the entries come from the array alone.
    if (root->values.size() < 4 || root->values[3].kind == nrbf::Value::Kind::Null) return map;
    const nrbf::Object* pairs = doc.find(root->values[3].id);
    if (!pairs || !pairs->isArray) {
        fail(error, "the dictionary's pairs are not an array");
        return std::nullopt;
    }
    for (const nrbf::Value& item : pairs->values) {
        // Pairs are looked up by id, whether the array holds them in place or by reference. A null
        // entry is turned into a null pointer and refused by the next test.
        const nrbf::Object* pair = item.kind == nrbf::Value::Kind::Null ? nullptr : doc.find(item.id);
        if (!pair || pair->isArray || !startsWith(pair->shape->name, kPairPrefix)) {
            fail(error, "a dictionary entry is not a pair");
            return std::nullopt;
        }
        int32_t key = static_cast<int32_t>(pair->values[0].number);
        const nrbf::Value& value = pair->values[1];
        const nrbf::Object* stage = value.kind == nrbf::Value::Kind::Null ? nullptr : doc.find(value.id);
        // One bad entry rejects the whole file, so a caller does not get a partly filled ladder.
        if (!stage || stage->isArray || stage->shape->name != "StageInfo") {
            fail(error, "a dictionary value is not a stage record");
            return std::nullopt;
        }
        auto info = std::make_shared<StageInfo>();
        // Indexes follow kStageMembers; acceptShape has already checked that these members are
        // declared as Int32.
        info->timePlay = static_cast<int32_t>(stage->values[0].number);
        info->Id = static_cast<int32_t>(stage->values[1].number);
        info->Star = static_cast<int32_t>(stage->values[2].number);
        info->IsDone = static_cast<int32_t>(stage->values[3].number);
        info->IsUnlock = static_cast<int32_t>(stage->values[4].number);
        // emplace leaves an existing key alone and reports false, so a repeated number is refused
        // instead of silently keeping the first record.
        if (!map.emplace(key, std::move(info)).second) {
            fail(error, "a stage number appears twice");
            return std::nullopt;
        }
    }
    return map;
}

bool StageUtils::AcceptsClass(const nrbf::ClassShape& shape) {
    // Uses the same test as Decode, so both agree on what belongs in a stage file.
    return acceptShape(shape);
}

// The caller must tell two results apart: none leads StageManager to create and save a new ladder,
// while an empty map with damage set makes it keep the file and note a problem.
std::optional<StageMap> StageUtils::LoadData(const std::string& fileName, std::string* damage) {
    std::error_code ec;
    // A folder in the file's place counts as no file.
    if (!std::filesystem::exists(fileName, ec) || std::filesystem::is_directory(fileName, ec))
        return std::nullopt;
    std::string bytes;
    // This text stands if the file cannot be read; when reading works but decoding fails, Decode
    // replaces it with its own reason.
    std::string error = "cannot read the file";
    std::optional<StageMap> map;
    if (platform::readWholeFile(fileName, bytes)) map = Decode(bytes, &error);
    if (!map) {
        platform::Log::debug(
            "There seems to be a file that contains friends information but somehow there is a problem with "
            "reading it.");
        platform::Log::debug(fileName + ": " + error);
        fail(damage, error);
        return StageMap();
    }
    return map;
}

bool StageUtils::Save(const std::string& fileName, const StageMap& data, std::string* error) {
    // A local text collects the reason so that it can be logged even when the caller passed no
    // error pointer.
    std::string why;
    if (!platform::writeFileAtomically(fileName, Encode(data), &why)) {
        platform::Log::debug("cannot save stages: " + why);
        return fail(error, why);
    }
    return true;
}
