/*
 * Checks the preference store and the atomic file writer against real files in a temporary folder.
 * Setters change the store in memory and flush() writes it out, so persistence is tested by
 * opening a second store on the same path. The two text helpers go round the store to plant file
 * contents or look at the bytes on disk. The other tests cover damaged files, the size quota and a
 * write that cannot finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PreferenceStore.h"
#include "test_dir.h"

using platform::PreferenceStore;
using platform::PreferenceStoreError;

namespace {

// Binary mode keeps the bytes as given, and the unnamed stream closes before the function returns,
// so a store can open the file straight away.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::string bytes;
    platform::readWholeFile(path, bytes);
    return bytes;
}

}  // namespace

TEST(PreferenceStore, TypedEntriesSurviveAFlushAndReload) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    {
        // Lives in its own block so that it is gone before the next store opens the path; the
        // values below must then come from the file.
        PreferenceStore store(path);
        store.setInt("Mute", 1);
        store.setFloat("MusicVolume", 0.25f);
        // The spaces must survive, and the quote, backslash and newline in the next entry need
        // escaping in JSON.
        store.setString("kPlayAs", " 1 ");
        store.setString("accent", "é\"\\\n");
        // JSON has no number for infinity or NaN, so these two show that the file format carries
        // them some other way.
        store.setFloat("inf", -INFINITY);
        store.setFloat("nan", NAN);
        store.setInt("gone", 3);
        store.deleteKey("gone");
        store.flush();
    }
    PreferenceStore store(path);
    // The defaults passed here differ from the stored values, so a lost entry cannot pass by
    // accident.
    EXPECT_EQ(store.getInt("Mute", 7), 1);
    EXPECT_FLOAT_EQ(store.getFloat("MusicVolume", 1.0f), 0.25f);
    EXPECT_EQ(store.getString("kPlayAs"), " 1 ");
    EXPECT_EQ(store.getString("accent"), "é\"\\\n");
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.getFloat("inf"), -INFINITY);
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    // Absent keys and entries of another type give the caller's default.
    EXPECT_EQ(store.getInt("gone", 9), 9);
    // Types are not converted: the text " 1 " is not parsed as 1, and below, the int 1 in Mute is
    // not widened to a float.
    EXPECT_EQ(store.getInt("kPlayAs", 4), 4);
    EXPECT_FLOAT_EQ(store.getFloat("Mute", 0.5f), 0.5f);
    EXPECT_EQ(store.getString("Mute", "d"), "d");

    store.deleteAll();
    store.flush();
    EXPECT_EQ(PreferenceStore(path).size(), 0u);
}

TEST(PreferenceStore, DamagedFileLoadsEmptyAndIsKeptAside) {
    // One bad entry condemns the whole file, even where the JSON itself is valid: 99999999999
    // parses but is beyond the 2147483647 of a 32-bit int.
    const char* cases[] = {
        "{\"format\":1,\"entries\":{\"a\":{\"int\":1}",  // cut short
        "[1,2,3]",
        "{\"entries\":{\"a\":{\"int\":\"x\"}}}",
        "{\"entries\":{\"a\":{\"int\":99999999999}}}",
        "\x00\x01\x02",
    };
    for (const char* content : cases) {
        SCOPED_TRACE(content);
        TempDir dir;
        std::string path = dir.file("prefs.json");
        writeText(path, content);
        // Has to exist before the store, which loads the file and logs the damage in its
        // constructor.
        platform::LogCapture log;
        PreferenceStore store(path);
        EXPECT_EQ(store.size(), 0u);
        EXPECT_TRUE(log.contains("damaged"));
        EXPECT_FALSE(std::filesystem::exists(path));
        auto names = dir.names();
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 tests for a prefix, as the rest of the name is left open. With one
        // name in the folder and the old path gone, the file was moved, not copied.
        EXPECT_EQ(names[0].rfind("prefs.json.damaged-", 0), 0u);
        EXPECT_EQ(readText(dir.file(names[0])), content);
    }
}

TEST(PreferenceStore, RefusedSetRaisesTheStoreErrorAndChangesNothing) {
    TempDir dir;
    PreferenceStore store(dir.file("prefs.json"));
    // Leaves less than 100 bytes free, so the 200 below cannot fit.
    store.setString("big", std::string(PreferenceStore::kMaxBytes - 100, 'x'));
    store.setInt("small", 1);
    try {
        store.setString("more", std::string(200, 'y'));
        // Reached only if nothing was thrown; an exception of another type would pass the catch
        // and fail the test too.
        FAIL() << "the write was accepted";
    } catch (const PreferenceStoreError& e) {
        EXPECT_STREQ(e.what(), "Could not store preference value");
    }
    EXPECT_FALSE(store.hasKey("more"));
    // Replacing an entry by a smaller one is not refused.
    store.setString("big", "x");
    // The same 200 bytes that were refused now fit, because "big" has shrunk to one character.
    store.setString("more", std::string(200, 'y'));
    EXPECT_TRUE(store.hasKey("more"));
}

TEST(PreferenceStore, FailedFlushRaisesAReadableErrorAndLeavesTheOldFile) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    {
        PreferenceStore store(path);
        store.setInt("a", 1);
        store.flush();
    }
    std::string before = readText(path);

    // A folder standing where the file should go makes the final rename fail.
    std::string blocked = dir.file("blocked.json");
    std::filesystem::create_directory(blocked);
    // Makes the folder non-empty, so it cannot be cleared away like an empty one to make room for
    // the file.
    std::filesystem::create_directory(blocked + "/keep");
    PreferenceStore store(blocked);
    store.setInt("a", 2);
    try {
        store.flush();
        FAIL() << "the flush succeeded";
    } catch (const PreferenceStoreError& e) {
        // The message must name the path, so that a reader can tell which file failed.
        EXPECT_NE(std::string(e.what()).find(blocked), std::string::npos) << e.what();
    }
    EXPECT_EQ(readText(path), before);
    auto names = dir.names();
    // Directory listings come in no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"blocked.json", "prefs.json"}));  // no temporary left
}

TEST(AtomicFile, ReplacesTheWholeFile) {
    TempDir dir;
    std::string path = dir.file("f.dat");
    // Much longer than the new text: writing over it in place without truncating would leave 997
    // old bytes behind the 3 new ones.
    writeText(path, std::string(1000, 'o'));
    std::string error;
    ASSERT_TRUE(platform::writeFileAtomically(path, "new", &error)) << error;
    EXPECT_EQ(readText(path), "new");
    EXPECT_FALSE(platform::writeFileAtomically(dir.file("missing/f.dat"), "x", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    // Only f.dat remains: the failed write neither created the missing folder nor left a temporary
    // file.
    EXPECT_EQ(dir.names().size(), 1u);
}
