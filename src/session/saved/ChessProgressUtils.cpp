/*
 * Turns a saved game into NRBF bytes and back, keeps one such file per level, and plays a loaded
 * game onto a board. A save goes from the snapshot through Encode to an atomic write; a load reads
 * the bytes, has Decode check layout, links and counters, then replays the moves on a throwaway
 * board before the snapshot is handed out. Both directions rest on one set of class shapes, whose
 * member order fixes the index of each value. A load reports trouble through its error text: empty
 * with no snapshot means there was nothing to load, filled means the file is damaged. DataPath is
 * the state shared by saves and loads, filled in on first use if nobody set it.
 */
#include "session/saved/ChessProgressUtils.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Nrbf.h"
#include "rules/ktBoard.h"
#include "settings/GameLibrary.h"
#include "settings/StageUtils.h"

namespace nrbf = platform::nrbf;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

std::string ChessProgressUtils::DataPath;

namespace {

// Shares the number space of the object ids: Encode gives objects 1, 3, 4 and then 5 upwards, so 2
// stays free for the library.
constexpr int32_t kGameLibrary = 2;

// The type name under which the move list is written: the generic list of ktSimpleMove in our library.
const std::string kListPrefix = "System.Collections.Generic.List`1[[ktSimpleMove,";
// The prefix stops at the comma after ktSimpleMove, which lets the readers below match a list's
// name by its start, whatever library follows.
const std::string kListName = kListPrefix + " " + gamelib::kGameLibraryName + "]]";

MemberType prim(PrimitiveType type) {
    return MemberType::primitiveOf(type);
}

// Shared pointers, because each object Encode writes points to its shape: a hundred plain moves
// share one.
struct Shapes {
    std::shared_ptr<nrbf::ClassShape> snapshot, list, simple, castling, enPassant;
};

// Names and types are pushed in step; index i must mean the same member in both vectors.
void addMember(nrbf::ClassShape& shape, const char* name, MemberType type) {
    shape.memberNames.push_back(name);
    shape.memberTypes.push_back(std::move(type));
}

// The nine members common to the three move classes. Their order is a contract: moveValues writes
// the values in it and Decode reads them by index. bestResponse is sixth, so it stands fourth from
// the end however many members a class puts in front.
void addMoveMembers(nrbf::ClassShape& shape, int32_t library) {
    addMember(shape, "from", prim(PrimitiveType::Byte));
    addMember(shape, "to", prim(PrimitiveType::Byte));
    addMember(shape, "capturedType", prim(PrimitiveType::SByte));
    addMember(shape, "positionalVal", prim(PrimitiveType::SByte));
    addMember(shape, "val", prim(PrimitiveType::Int32));
    // Declared with the base class, though the record it points to may be a castling or an en
    // passant move as well.
    addMember(shape, "bestResponse", MemberType::userClass("ktSimpleMove", library));
    addMember(shape, "queened", prim(PrimitiveType::Boolean));
    addMember(shape, "canBePromoted", prim(PrimitiveType::Boolean));
    addMember(shape, "promotionTo", prim(PrimitiveType::SByte));
}

// The shapes we write, in our library; readers compare against them with the library ids ignored.
Shapes makeShapes(const std::string& listName, int32_t library) {
    Shapes s;
    s.snapshot = std::make_shared<nrbf::ClassShape>();
    s.snapshot->name = "ChessSnapshot";
    s.snapshot->libraryId = library;
    addMember(*s.snapshot, "difficutly", prim(PrimitiveType::Int32));
    addMember(*s.snapshot, "whiteHasCastled", prim(PrimitiveType::Boolean));
    addMember(*s.snapshot, "blackHasCastled", prim(PrimitiveType::Boolean));
    addMember(*s.snapshot, "playerIsWhite", prim(PrimitiveType::Boolean));
    addMember(*s.snapshot, "movesHistory", MemberType::systemClass(listName));
    addMember(*s.snapshot, "moveCount", prim(PrimitiveType::Int32));
    addMember(*s.snapshot, "undoCount", prim(PrimitiveType::Int32));

    s.list = std::make_shared<nrbf::ClassShape>();
    // No library id is set here: the list has to count as a system class, as kindOf looks for it
    // only among those.
    s.list->name = listName;
    addMember(*s.list, "_items", MemberType::userClass("ktSimpleMove[]", library));
    addMember(*s.list, "_size", prim(PrimitiveType::Int32));
    addMember(*s.list, "_version", prim(PrimitiveType::Int32));

    s.simple = std::make_shared<nrbf::ClassShape>();
    s.simple->name = "ktSimpleMove";
    s.simple->libraryId = library;
    addMoveMembers(*s.simple, library);

    s.castling = std::make_shared<nrbf::ClassShape>();
    s.castling->name = "ktCastlingMove";
    s.castling->libraryId = library;
    // The class's own members come before the common ones, so from is at index 2 here, at 1 in an
    // en passant move and at 0 in a simple one. Decode's base offset mirrors this.
    addMember(*s.castling, "secondFrom", prim(PrimitiveType::Byte));
    addMember(*s.castling, "secondTo", prim(PrimitiveType::Byte));
    addMoveMembers(*s.castling, library);

    s.enPassant = std::make_shared<nrbf::ClassShape>();
    s.enPassant->name = "ktEnPassantMove";
    s.enPassant->libraryId = library;
    addMember(*s.enPassant, "attackingSquare", prim(PrimitiveType::Byte));
    addMoveMembers(*s.enPassant, library);
    return s;
}

// Shape equality apart from library ids and the library part of the list's name.
bool sameShape(const nrbf::ClassShape& got, const nrbf::ClassShape& want) {
    // The length test also guards the loop below, which indexes both type vectors with one
    // counter.
    if (got.isSystem() != want.isSystem() || got.memberNames != want.memberNames ||
        got.memberTypes.size() != want.memberTypes.size())
        return false;
    for (size_t i = 0; i < got.memberTypes.size(); ++i) {
        const MemberType& a = got.memberTypes[i];
        const MemberType& b = want.memberTypes[i];
        if (a.binaryType != b.binaryType) return false;
        if (a.binaryType == nrbf::BinaryType::Primitive && a.primitive != b.primitive) return false;
        if (a.binaryType == nrbf::BinaryType::Class && a.className != b.className) return false;
        // Only the start of the name is compared, since the rest carries the library. The
        // reference shapes have one member of this type, movesHistory, so testing for the list's
        // prefix is enough.
        if (a.binaryType == nrbf::BinaryType::SystemClass && a.className.rfind(kListPrefix, 0) != 0)
            return false;
    }
    return true;
}

// Built on the first call and kept for the whole run; Encode and kindOf use the same set, so what
// is written is also what is recognised.
const Shapes& referenceShapes() {
    static const Shapes shapes = makeShapes(kListName, kGameLibrary);
    return shapes;
}

// None is a class Decode does not let into a document at all; Stage is one that StageUtils
// accepts, readable but no part of a snapshot.
enum class Kind { None, Snapshot, List, Simple, Castling, EnPassant, Stage };

// The name picks the candidate and the layout decides. A known name with other members gives None
// instead of being tried as a stage class. Decode's fixed value indexes depend on this: once a
// kind is returned, members and their order are settled.
Kind kindOf(const nrbf::ClassShape& shape) {
    const Shapes& s = referenceShapes();
    if (shape.isSystem() && shape.name.rfind(kListPrefix, 0) == 0)
        return sameShape(shape, *s.list) ? Kind::List : Kind::None;
    if (shape.isSystem()) return StageUtils::AcceptsClass(shape) ? Kind::Stage : Kind::None;
    if (shape.name == "ChessSnapshot") return sameShape(shape, *s.snapshot) ? Kind::Snapshot : Kind::None;
    if (shape.name == "ktSimpleMove") return sameShape(shape, *s.simple) ? Kind::Simple : Kind::None;
    if (shape.name == "ktCastlingMove") return sameShape(shape, *s.castling) ? Kind::Castling : Kind::None;
    if (shape.name == "ktEnPassantMove") return sameShape(shape, *s.enPassant) ? Kind::EnPassant : Kind::None;
    return StageUtils::AcceptsClass(shape) ? Kind::Stage : Kind::None;
}

// Null and arrays give None, so a lookup's result can be passed in unchecked. The array test has
// to come before the shape is dereferenced, as an array is built without one (see Encode).
Kind kindOf(const nrbf::Object* object) {
    return object && !object->isArray ? kindOf(*object->shape) : Kind::None;
}

// Grows as the .NET list does, from 4 by doubling: 0 gives 0, 1 to 4 give 4, 5 gives 8, 9 gives
// 16.
int32_t listCapacity(size_t size) {
    if (size == 0) return 0;
    size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    return static_cast<int32_t>(capacity);
}

// Values in the order of the matching shape from makeShapes: the class's own squares first, then
// the nine common ones. A bestResponseId of 0 means no answer and is written as null; no object
// has id 0. The casts rely on kind() naming the record's real class.
std::vector<Value> moveValues(const ktSimpleMove& m, int32_t bestResponseId) {
    std::vector<Value> values;
    if (m.kind() == ktMoveKind::Castling) {
        const auto& c = static_cast<const ktCastlingMove&>(m);
        values = {Value::byte(c.secondFrom), Value::byte(c.secondTo)};
    } else if (m.kind() == ktMoveKind::EnPassant) {
        values = {Value::byte(static_cast<const ktEnPassantMove&>(m).attackingSquare)};
    }
    values.insert(
        values.end(),
        {Value::byte(m.from), Value::byte(m.to), Value::sbyte(m.capturedType), Value::sbyte(m.positionalVal),
         Value::int32(m.val), bestResponseId ? Value::reference(bestResponseId) : Value::null(),
         Value::boolean(m.queened), Value::boolean(m.canBePromoted), Value::sbyte(m.promotionTo)});
    return values;
}

// Returns false so that a failing check can report and return in one statement; a null error just
// drops the text.
bool setError(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Narrows the stored number to the member's width; kindOf has already made sure that the member
// was declared with the matching primitive type.
uint8_t u8(const Value& v) {
    return static_cast<uint8_t>(v.number);
}
int8_t i8(const Value& v) {
    return static_cast<int8_t>(v.number);
}

}  // namespace

void ChessProgressUtils::InitDataPath() {
    DataPath = platform::DataFolder::path();
}

std::string ChessProgressUtils::SnapshotFileNameWithAILevel(int level) {
    return "/snapshot" + std::to_string(level) + ".dat";
}

// Builds the object graph and hands it to the NRBF writer. With a history of two moves without
// answers, the root is 1, the library 2, the list 3, its array 4 and the moves 5 and 6; the array
// has four slots, the last two null.
std::string ChessProgressUtils::Encode(const ChessSnapshot& snapshot) {
    const Shapes& shapes = referenceShapes();
    nrbf::Document doc;
    doc.rootId = 1;
    doc.libraries[kGameLibrary] = gamelib::kGameLibraryName;

    // Ids from one counter, as the platform's serializer draws them: the root, our library (written
    // with the root's record), the list, its array, then the moves breadth first. A library must not
    // share an id with an object: the platform's own decoder refuses such a stream.
    std::unordered_map<const ktSimpleMove*, int32_t> ids;
    // Both the record of ids handed out and the work list of the second loop below. The pointers
    // are borrowed; the snapshot keeps the moves alive during the call.
    std::vector<const ktSimpleMove*> order;
    int32_t next = 5;
    auto idOf = [&](const ktMovePtr& move) -> int32_t {
        if (!move) return 0;
        // Identity is the record's address: a move reached twice, from the history and as an
        // answer, keeps one id and is written once, so the sharing survives a round trip.
        auto [it, fresh] = ids.try_emplace(move.get(), next);
        if (fresh) {
            ++next;
            order.push_back(move.get());
        }
        return it->second;
    };

    const size_t size = snapshot.movesHistory.size();
    nrbf::Object array{4, true, nullptr, MemberType::userClass("ktSimpleMove", kGameLibrary), {}};
    // The spare slots stay null; Decode refuses a list with anything past its size.
    array.values.resize(listCapacity(size), Value::null());
    // All history moves draw their ids before the first answer does, which gives the breadth-first
    // numbering.
    for (size_t i = 0; i < size; ++i) {
        int32_t id = idOf(snapshot.movesHistory[i]);
        array.values[i] = id ? Value::reference(id) : Value::null();
    }
    // Walks bestResponse chains without recursion: each record is visited once.
    for (size_t i = 0; i < order.size(); ++i) {
        // idOf may append to order while this loop runs, hence the index instead of an iterator.
        // The reference is to the move itself, not to the vector's slot, so it outlives a
        // reallocation. A record already known is not appended again, so the loop ends even on a
        // chain that closes on itself.
        const ktSimpleMove& move = *order[i];
        int32_t id = ids.at(&move);
        int32_t response = idOf(move.bestResponse);
        std::shared_ptr<const nrbf::ClassShape> shape = move.kind() == ktMoveKind::Castling ? shapes.castling
                                                        : move.kind() == ktMoveKind::EnPassant
                                                            ? shapes.enPassant
                                                            : shapes.simple;
        doc.objects[id] = nrbf::Object{id, false, shape, {}, moveValues(move, response)};
    }

    doc.objects[1] = nrbf::Object{
        1,
        false,
        shapes.snapshot,
        {},
        {Value::int32(snapshot.difficutly), Value::boolean(snapshot.whiteHasCastled),
         Value::boolean(snapshot.blackHasCastled), Value::boolean(snapshot.playerIsWhite),
         Value::reference(3), Value::int32(snapshot.moveCount), Value::int32(snapshot.undoCount)}};
    // The list's change counter is not kept by the board; its size stands in (readers ignore it).
    doc.objects[3] = nrbf::Object{3,
                                  false,
                                  shapes.list,
                                  {},
                                  {Value::reference(4), Value::int32(static_cast<int32_t>(size)),
                                   Value::int32(static_cast<int32_t>(size))}};
    doc.objects[4] = std::move(array);
    return nrbf::write(doc);
}

// Checks everything before handing anything out: snapshot is null on return unless the status is
// Ok. The error text is written for Damaged only; NotASnapshot leaves it as it was, and
// ReadSnapshotFile and LoadSnapShot tell the two apart by that.
ChessProgressUtils::DecodeStatus ChessProgressUtils::Decode(const std::string& bytes,
                                                            std::shared_ptr<ChessSnapshot>& snapshot,
                                                            std::string* error) {
    snapshot.reset();
    auto accept = [](const nrbf::ClassShape& shape, const auto&) { return kindOf(shape) != Kind::None; };
    nrbf::ReadResult result = nrbf::read(bytes, accept);
    if (!result.document) {
        setError(error, result.error);
        return DecodeStatus::Damaged;
    }
    const nrbf::Document& doc = *result.document;
    const nrbf::Object* root = doc.find(doc.rootId);
    // Every class in the stream was accepted, so a root of another kind (a stage file, a bare move
    // list or move record) is a whole object that is simply not a snapshot.
    if (kindOf(root) != Kind::Snapshot) return DecodeStatus::NotASnapshot;
    auto damaged = [&](const std::string& why) {
        setError(error, why);
        return DecodeStatus::Damaged;
    };

    // Every move record of the stream, then their bestResponse links, then the chains checked for
    // cycles and length: all iterative.
    std::map<int32_t, ktMovePtr> moves;
    // Takes records in id order, whether or not the history reaches them, so that a link can point
    // forward or backward in the stream.
    for (const auto& [id, object] : doc.objects) {
        Kind kind = kindOf(&object);
        if (kind != Kind::Simple && kind != Kind::Castling && kind != Kind::EnPassant) continue;
        const std::vector<Value>& v = object.values;
        // How far the common members are shifted. For a castling move, capturedType is at 2 + 2 =
        // 4 and val at 2 + 4 = 6; for en passant they are at 3 and 5.
        size_t base = kind == Kind::Castling ? 2 : kind == Kind::EnPassant ? 1 : 0;
        ktMovePtr move;
        if (kind == Kind::Castling) {
            // The third argument is the positionalVal slot, base + 3, which is why the assignments
            // below pass over it.
            move = std::make_shared<ktCastlingMove>(u8(v[2]), u8(v[3]), i8(v[5]), u8(v[0]), u8(v[1]));
        } else if (kind == Kind::EnPassant) {
            move = std::make_shared<ktEnPassantMove>(u8(v[1]), u8(v[2]), i8(v[4]), u8(v[0]));
        } else {
            move = std::make_shared<ktSimpleMove>(u8(v[0]), u8(v[1]), i8(v[3]));
        }
        move->capturedType = i8(v[base + 2]);
        move->val = static_cast<int32_t>(v[base + 4].number);
        move->queened = v[base + 6].number != 0;
        move->canBePromoted = v[base + 7].number != 0;
        move->promotionTo = i8(v[base + 8]);
        moves.emplace(id, std::move(move));
    }
    // Links stay plain ids until the chains are checked. Records tied in a loop of shared pointers
    // would never be freed, and a refusal before the linking has nothing to undo.
    std::map<int32_t, int32_t> responseOf;
    for (const auto& [id, move] : moves) {
        const nrbf::Object& object = *doc.find(id);
        // Holds for all three kinds: 9, 10 or 11 values give index 5, 6 or 7.
        size_t at = object.values.size() - 4;  // bestResponse
        const Value& response = object.values[at];
        if (response.kind == Value::Kind::Null) continue;
        auto target = moves.find(response.id);
        if (target == moves.end()) return damaged("bestResponse is not a move record");
        responseOf[id] = response.id;
    }
    // Chain lengths by walking each chain once; a chain that comes back on itself is refused.
    std::map<int32_t, int> length;  // finished: chain length from this record
    // Follows the links from each start until the chain ends or meets a finished record, then
    // numbers the path backwards. With 5 -> 6 -> 7 the first walk gives 7 length 1, 6 length 2 and
    // 5 length 3; the later start at 6 finds its length at once and leaves an empty path.
    for (const auto& [start, unused] : responseOf) {
        std::vector<int32_t> path;
        std::map<int32_t, size_t> onPath;
        int32_t at = start;
        int tail = 0;
        while (true) {
            if (auto done = length.find(at); done != length.end()) {
                tail = done->second;
                break;
            }
            // Meeting a record of the same walk again is a loop, as in 5 -> 6 -> 5. Records of
            // earlier walks never get here, as they already have a length.
            if (onPath.count(at)) return damaged("bestResponse chain loops");
            onPath[at] = path.size();
            path.push_back(at);
            auto next = responseOf.find(at);
            if (next == responseOf.end()) break;
            at = next->second;
        }
        // tail starts at 0 at a chain's end, or at the length of the finished chain the path ran
        // into. The count includes the last record, so 4096 records in a row pass and 4097 are
        // refused.
        for (size_t i = path.size(); i-- > 0;) {
            length[path[i]] = ++tail;
            if (tail > kMaxResponseChain) return damaged("bestResponse chain too long");
        }
    }
    // Both ids are known to be in the map, so the lookups add nothing. From here on each refusal
    // first clears the links while the map still holds every record; they are then freed one by
    // one instead of through a chain.
    for (const auto& [id, response] : responseOf) moves[id]->bestResponse = moves[response];

    auto out = std::make_shared<ChessSnapshot>();
    const std::vector<Value>& v = root->values;
    out->difficutly = static_cast<int32_t>(v[0].number);
    out->whiteHasCastled = v[1].number != 0;
    out->blackHasCastled = v[2].number != 0;
    out->playerIsWhite = v[3].number != 0;
    out->moveCount = static_cast<int32_t>(v[5].number);
    out->undoCount = static_cast<int32_t>(v[6].number);

    // A null history becomes a null pointer, which kindOf turns into None, so it is refused
    // together with a reference to the wrong kind of object.
    const nrbf::Object* list = v[4].kind == Value::Kind::Null ? nullptr : doc.find(v[4].id);
    if (kindOf(list) != Kind::List) {
        for (auto& [id, move] : moves) move->bestResponse.reset();
        return damaged("movesHistory is not a move list");
    }
    const nrbf::Object* items =
        list->values[0].kind == Value::Kind::Null ? nullptr : doc.find(list->values[0].id);
    // The list's size may be smaller than its array but not larger: 5 moves in 8 slots are fine, 9
    // are not. A failed test clears ok, which skips both loops below and ends in the shared
    // refusal after them.
    int64_t size = list->values[1].number;
    bool ok = items && items->isArray && items->elementType.binaryType == nrbf::BinaryType::Class &&
              items->elementType.className == "ktSimpleMove" && size >= 0 &&
              size <= static_cast<int64_t>(items->values.size());
    // The slots past the size are the list's spare capacity: a move there is a list that lies about
    // its length.
    for (size_t i = ok ? static_cast<size_t>(size) : 0; ok && i < items->values.size(); ++i) {
        if (items->values[i].kind != Value::Kind::Null) {
            for (auto& [id, move] : moves) move->bestResponse.reset();
            return damaged("the move list holds items past its size");
        }
    }
    for (int64_t i = 0; ok && i < size; ++i) {
        const Value& item = items->values[i];
        // A null inside the size is refused too, so a decoded history has no empty entries;
        // ReplaySnapshot dereferences each one without a test.
        auto move = item.kind == Value::Kind::Reference ? moves.find(item.id) : moves.end();
        if (move == moves.end()) {
            ok = false;
            break;
        }
        out->movesHistory.push_back(move->second);
    }
    if (!ok) {
        for (auto& [id, move] : moves) move->bestResponse.reset();
        return damaged("the move list's items are not move records");
    }
    if (std::string why; !CountersFit(*out, &why)) {
        for (auto& [id, move] : moves) move->bestResponse.reset();
        return damaged(why);
    }
    // The caller's pointer is set only here, after the last check.
    snapshot = std::move(out);
    return DecodeStatus::Ok;
}

bool ChessProgressUtils::WriteSnapshotFile(const std::string& path, const ChessSnapshot& snapshot,
                                           std::string* error, std::string* systemReason) {
    // A text of its own, so that the log has the reason even when the caller passed no error.
    std::string why;
    if (!platform::writeFileAtomically(path, Encode(snapshot), &why, systemReason)) {
        platform::Log::debug("cannot save the game: " + why);
        return setError(error, why);
    }
    return true;
}

// Null has three causes: no file, a file that is no snapshot, and a damaged one. Only the last
// writes *error, so a caller who needs the difference must pass in an empty string.
std::shared_ptr<ChessSnapshot> ChessProgressUtils::ReadSnapshotFile(const std::string& path,
                                                                    std::string* error) {
    // The overloads taking an error code do not throw; if the system cannot answer whether the
    // path exists, it counts as no file.
    std::error_code ec;
    // A folder in the file's place counts as no file.
    if (!std::filesystem::exists(path, ec) || std::filesystem::is_directory(path, ec)) return nullptr;
    std::string bytes;
    std::string why = "cannot read the file";
    std::shared_ptr<ChessSnapshot> snapshot;
    // Status and reason start out as a failed read, so that case needs no branch of its own and is
    // reported like a failed decode.
    DecodeStatus status = DecodeStatus::Damaged;
    if (platform::readWholeFile(path, bytes)) status = Decode(bytes, snapshot, &why);
    if (status == DecodeStatus::Damaged) {
        platform::Log::debug("Load Error");
        platform::Log::debug(path + ": " + why);
        setError(error, why);
    }
    return snapshot;
}

// A path never set would put the files at the root of the file system; the data folder is meant.
static void ensureDataPath() {
    if (ChessProgressUtils::DataPath.empty()) ChessProgressUtils::InitDataPath();
}

bool ChessProgressUtils::SaveSnapshot(const std::shared_ptr<ChessSnapshot>& snapshot, int AILevel,
                                      std::string* systemReason) {
    if (!snapshot) return false;
    ensureDataPath();
    return WriteSnapshotFile(DataPath + SnapshotFileNameWithAILevel(AILevel), *snapshot, nullptr,
                             systemReason);
}

// Decides between "nothing saved" and "damaged" by whether error was filled, either by the reading
// or by the replay.
std::shared_ptr<ChessSnapshot> ChessProgressUtils::LoadSnapShot(int difficulty, bool* damaged) {
    ensureDataPath();
    if (damaged) *damaged = false;
    const std::string path = DataPath + SnapshotFileNameWithAILevel(difficulty);
    std::string error;
    std::shared_ptr<ChessSnapshot> snapshot = ReadSnapshotFile(path, &error);
    // A game that decodes but does not replay is as lost as one that does not decode.
    if (snapshot) {
        // The board serves only as a test and is dropped. The caller gets the snapshot and has to
        // replay it on a board of its own.
        ktBoard trial;
        if (!ReplaySnapshot(*snapshot, trial, &error)) snapshot.reset();
    }
    // A null snapshot with an empty error is a missing file or a readable one of another kind; it
    // is left in place and *damaged stays false.
    if (snapshot || error.empty()) return snapshot;
    // Kept aside before the next save of this level replaces it.
    std::string why;
    // An empty name means the file could not be set aside. That is only logged; the game is still
    // reported as damaged.
    std::string aside = platform::keepAside(path, false, &why);
    platform::Log::debug(aside.empty() ? "could not set the damaged game aside: " + why
                                       : "the damaged game is kept as " + aside);
    if (damaged) *damaged = true;
    return nullptr;
}

bool ChessProgressUtils::CountersFit(const ChessSnapshot& snapshot, std::string* error) {
    // Widened and signed, so that a negative counter is not turned into a huge number when
    // compared with the history's size.
    const int64_t made = snapshot.moveCount, undone = snapshot.undoCount;
    const auto size = static_cast<int64_t>(snapshot.movesHistory.size());
    if (made < 0 || undone < 0) return setError(error, "negative move counters");
    if (undone > made) return setError(error, "more moves taken back than made");
    // The counter may exceed the history, because moves taken back have left the list but were
    // made: 3 records with 5 made and 2 taken back fit, 3 records with 2 made do not.
    if (made < size) return setError(error, "fewer moves made than the history holds");
    // The board counts on from here, its own trial moves included: leave it room to do so.
    if (made > kMaxCounter) return setError(error, "move counters too large");
    return true;
}

bool ChessProgressUtils::ReplaySnapshot(const ChessSnapshot& snapshot, ktBoard& board, std::string* error) {
    // The board's own setting, changed for single moves below and put back after each.
    const bool promotionToAny = board.promotionToAny;
    auto refuse = [&](const std::string& why) {
        board.promotionToAny = promotionToAny;
        platform::Log::debug("Load Error");
        platform::Log::debug(why);
        return setError(error, why);
    };
    // Tested before the first move, so bad counters leave the position untouched.
    if (std::string why; !CountersFit(snapshot, &why)) return refuse(why);
    for (const ktMovePtr& record : snapshot.movesHistory) {
        const ktSimpleMove& m = *record;
        const std::string name = "saved move " + std::to_string(m.from) + "-" + std::to_string(m.to);
        // Taken from the board and not from the record, so a history in which one side moves twice
        // in a row fails the legality search.
        const bool white = board.whiteTurnToMove();
        ktMovePtr legal;
        for (const ktMovePtr& candidate : board.findStrictLegalMoves(white)) {
            // Squares alone do not identify a move: the kind has to agree too, which also makes
            // the casts below valid for both records.
            if (candidate->from != m.from || candidate->to != m.to || candidate->kind() != m.kind()) continue;
            if (m.kind() == ktMoveKind::Castling) {
                const auto& a = static_cast<const ktCastlingMove&>(m);
                const auto& b = static_cast<const ktCastlingMove&>(*candidate);
                if (a.secondFrom != b.secondFrom || a.secondTo != b.secondTo) continue;
            } else if (m.kind() == ktMoveKind::EnPassant) {
                if (static_cast<const ktEnPassantMove&>(m).attackingSquare !=
                    static_cast<const ktEnPassantMove&>(*candidate).attackingSquare)
                    continue;
            }
            legal = candidate;
            break;
        }
        if (!legal) return refuse(name + " is not legal in its position");

        // Read before the move is played, while the piece is still on its from square. White
        // promotes on squares 0 to 7 and Black on 56 to 63, so a white pawn going from 12 to 4
        // promotes and one going from 20 to 12 does not.
        const bool promotes = std::abs(board.squares[m.from]) == 1 && (white ? m.to < 8 : m.to >= 56);
        // A chosen piece must be a rook, knight, bishop or queen of the mover's colour, on a promotion.
        const int piece = white ? m.promotionTo : -m.promotionTo;
        // Black's codes are negative, so the sign is turned first: -5 from Black becomes 5 and
        // passes, while 5 from Black becomes -5 and is refused. 0 means that no piece was chosen
        // and is allowed on any move.
        if (m.promotionTo != 0 && !(promotes && piece >= 2 && piece <= 5))
            return refuse(name + " is not legal in its position");
        // One-sided: a promotion whose record leaves queened unset is accepted.
        if (m.queened && !promotes) return refuse(name + " claims a promotion it does not make");
        // What the move takes, as the board will record it; a record may leave it out, not name another.
        const std::int8_t takes = m.kind() == ktMoveKind::Castling ? legal->capturedType
                                  : m.kind() == ktMoveKind::EnPassant
                                      ? board.squares[static_cast<const ktEnPassantMove&>(m).attackingSquare]
                                      : board.squares[m.to];
        // The comparison must come before board.move, which changes the squares it reads. En
        // passant needs its own square because the pawn taken does not stand on the target square.
        if (m.capturedType != 0 && m.capturedType != takes)
            return refuse(name + " claims a capture it does not make");

        // The board's own record is played, never the file's: the file's other fields (values, chains of
        // answers) stay out of the game.
        legal->promotionTo = m.promotionTo;
        // Switched on for a move that names its piece, even if the board's setting is off; a move
        // without one follows that setting.
        board.promotionToAny = promotionToAny || m.promotionTo != 0;
        board.move(legal);
        board.promotionToAny = promotionToAny;
    }
    // Set after the moves, so that the saved counts replace whatever the replay left in the
    // counters.
    board.moveCount = snapshot.moveCount;
    board.revertCount = snapshot.undoCount;
    return true;
}
