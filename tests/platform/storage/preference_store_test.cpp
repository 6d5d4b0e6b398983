/*
 * Checks a store of typed preferences kept as a JSON file, and the whole-file replacement used for
 * saving. Tests write through one store and reopen the path with a second to see what reached the
 * file. Loading keeps the good entries it can and puts a damaged file aside under a new name. The
 * AtomicFile tests check that a write replaces the complete file or leaves the old one as it was.
 * Several tests list the names in their TempDir at the end, which is how a stray temporary is
 * noticed.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PreferenceStore.h"
#include "support/TempDir.h"

using platform::PreferenceStore;
using platform::PreferenceStoreError;

namespace {

// The stream is a temporary that closes at the end of the statement, so the file is written out
// before a store opens it.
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
        // The first store is gone before the second opens the file, so the values read back can
        // only come from the file.
        PreferenceStore store(path);
        store.setInt("Mute", 1);
        store.setFloat("MusicVolume", 0.25f);
        store.setString("kPlayAs", " 1 ");
        // A non-ASCII letter, a quote, a backslash and a newline: the last three have to be
        // escaped in JSON.
        store.setString("accent", "é\"\\\n");
        // JSON numbers cannot express infinity or NaN, so these need a form of their own in the
        // file.
        store.setFloat("inf", -INFINITY);
        store.setFloat("nan", NAN);
        store.setInt("gone", 3);
        store.deleteKey("gone");
        store.flush();
    }
    PreferenceStore store(path);
    EXPECT_EQ(store.getInt("Mute", 7), 1);
    EXPECT_FLOAT_EQ(store.getFloat("MusicVolume", 1.0f), 0.25f);
    EXPECT_EQ(store.getString("kPlayAs"), " 1 ");
    EXPECT_EQ(store.getString("accent"), "é\"\\\n");
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.getFloat("inf"), -INFINITY);
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    // Absent keys and entries of another type give the caller's default.
    EXPECT_EQ(store.getInt("gone", 9), 9);
    // kPlayAs holds the text " 1 ", which is not converted to a number, just as the int Mute is
    // not read as a float or a string below.
    EXPECT_EQ(store.getInt("kPlayAs", 4), 4);
    EXPECT_FLOAT_EQ(store.getFloat("Mute", 0.5f), 0.5f);
    EXPECT_EQ(store.getString("Mute", "d"), "d");

    store.deleteAll();
    store.flush();
    EXPECT_EQ(PreferenceStore(path).size(), 0u);
}

TEST(PreferenceStore, AFileThatIsNoStoreLoadsEmptyAndIsKeptAside) {
    const char* cases[] = {
        "{\"format\":1,\"entries\":{\"a\":{\"int\":1}",  // cut short
        "[1,2,3]",
        "{\"entries\":[]}",
        "\x00\x01\x02",
    };
    for (const char* content : cases) {
        SCOPED_TRACE(content);
        TempDir dir;
        std::string path = dir.file("prefs.json");
        writeText(path, content);
        // Set up before the store, because loading, and with it the message about damage, happens
        // in the constructor.
        platform::LogCapture log;
        PreferenceStore store(path);
        EXPECT_EQ(store.size(), 0u);
        EXPECT_TRUE(log.contains("damaged"));
        EXPECT_FALSE(std::filesystem::exists(path));
        auto names = dir.names();
        ASSERT_EQ(names.size(), 1u);
        // With position 0, rfind matches only at the start, so this tests for a prefix and leaves
        // the rest of the name open.
        EXPECT_EQ(names[0].rfind("prefs.json.damaged-", 0), 0u);
        EXPECT_EQ(readText(dir.file(names[0])), content);
    }
}

TEST(PreferenceStore, BadEntriesAreDroppedAndEveryGoodOneKept) {
    const std::string good =
        "\"kBestTimeEasy\":{\"text\":\"95\"},\"Mute\":{\"int\":1},\"SoundVolume\":{\"float\":0.5}";
    // Each entry fails in its own way: a string for a number, 99999999999 beyond the int maximum
    // of 2147483647, two types at once, an unknown type, and no type object at all.
    const char* bad[] = {
        "\"a\":{\"int\":\"x\"}",
        "\"a\":{\"int\":99999999999}",
        "\"a\":{\"text\":1,\"int\":2}",
        "\"a\":{\"colour\":\"red\"}",
        "\"a\":7",
    };
    for (const char* entry : bad) {
        SCOPED_TRACE(entry);
        TempDir dir;
        std::string path = dir.file("prefs.json");
        const std::string content = "{\"format\":1,\"entries\":{" + good + "," + entry + "}}";
        writeText(path, content);
        platform::LogCapture log;
        {
            // The test calls no flush, so the rewritten file comes from the store's own handling
            // of the damage.
            PreferenceStore store(path);
            EXPECT_EQ(store.size(), 3u);
            EXPECT_FALSE(store.hasKey("a"));
            EXPECT_TRUE(log.contains("damaged"));
        }
        // The file is rewritten with what was kept, and the file as it was stays beside it.
        PreferenceStore again(path);
        EXPECT_EQ(again.getString("kBestTimeEasy"), "95");
        EXPECT_EQ(again.getInt("Mute"), 1);
        EXPECT_FLOAT_EQ(again.getFloat("SoundVolume"), 0.5f);
        auto names = dir.names();
        // A name sorts before a longer one that begins with it, so names[1] is the copy kept
        // aside.
        std::sort(names.begin(), names.end());
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[1].rfind("prefs.json.damaged-", 0), 0u);
        EXPECT_EQ(readText(dir.file(names[1])), content);
    }
}

TEST(PreferenceStore, AFileOverTheLimitLoadsWhatFitsAndCanBeSavedAgain) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    // Two such texts already fill the limit before names and structure are counted, so one of the
    // three and the small entry are what fits: size 2.
    const std::string huge(PreferenceStore::kMaxBytes / 2, 'x');
    writeText(path, "{\"format\":1,\"entries\":{\"big1\":{\"text\":\"" + huge + "\"},\"big2\":{\"text\":\"" +
                        huge + "\"},\"big3\":{\"text\":\"" + huge + "\"},\"kPlayAs\":{\"text\":\"1\"}}}");
    platform::LogCapture log;
    PreferenceStore store(path);
    EXPECT_EQ(store.getString("kPlayAs"), "1");  // the small entries come first
    EXPECT_LE(store.bytes(), PreferenceStore::kMaxBytes);
    EXPECT_EQ(store.size(), 2u);
    store.setString("kPlayAs", "0");
    store.flush();
    EXPECT_EQ(PreferenceStore(path).getString("kPlayAs"), "0");
}

TEST(PreferenceStore, RefusedSetRaisesTheStoreErrorAndChangesNothing) {
    TempDir dir;
    PreferenceStore store(dir.file("prefs.json"));
    // Leaves at most 100 bytes of room, so the 200-byte text below cannot fit.
    store.setString("big", std::string(PreferenceStore::kMaxBytes - 100, 'x'));
    store.setInt("small", 1);
    try {
        store.setString("more", std::string(200, 'y'));
        // Reached only if no exception came; without it the test would pass unnoticed in that
        // case.
        FAIL() << "the write was accepted";
    } catch (const PreferenceStoreError& e) {
        EXPECT_STREQ(e.what(), "Could not store preference value");
    }
    EXPECT_FALSE(store.hasKey("more"));
    // Replacing an entry by a smaller one is not refused.
    store.setString("big", "x");
    // The same write that was refused above now fits in the room freed by "big".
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
    std::filesystem::create_directory(blocked + "/keep");
    PreferenceStore store(blocked);
    store.setInt("a", 2);
    try {
        store.flush();
        FAIL() << "the flush succeeded";
    } catch (const PreferenceStoreError& e) {
        EXPECT_NE(std::string(e.what()).find(blocked), std::string::npos) << e.what();
    }
    EXPECT_EQ(readText(path), before);
    auto names = dir.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"blocked.json", "prefs.json"}));  // no temporary left
}

TEST(AtomicFile, ReplacesTheWholeFile) {
    TempDir dir;
    std::string path = dir.file("f.dat");
    // Longer than the new text, so old bytes left behind would show.
    writeText(path, std::string(1000, 'o'));
    std::string error;
    ASSERT_TRUE(platform::writeFileAtomically(path, "new", &error)) << error;
    EXPECT_EQ(readText(path), "new");
    // A missing parent folder is an error; the writer does not create it, as the single name at
    // the end confirms.
    EXPECT_FALSE(platform::writeFileAtomically(dir.file("missing/f.dat"), "x", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_EQ(dir.names().size(), 1u);
}

TEST(AtomicFile, WritingThroughASymbolicLinkReplacesOnlyARegularTargetAndKeepsTheLink) {
    TempDir data, outside;
    writeText(outside.file("f.dat"), "old");
    // Opening a FIFO to write normally waits for a reader, so a writer that did not check the type
    // first could hang here.
    ASSERT_EQ(::mkfifo(outside.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(outside.file("folder"));
    std::filesystem::create_symlink(outside.file("f.dat"), data.file("link"));
    std::filesystem::create_symlink("link", data.file("chain"));  // relative, a link to a link
    std::filesystem::create_symlink(outside.file("new.dat"), data.file("dangling"));
    std::filesystem::create_symlink(outside.file("fifo"), data.file("to-fifo"));
    std::filesystem::create_symlink(outside.file("folder"), data.file("to-folder"));
    std::filesystem::create_symlink(outside.file("missing/x.dat"), data.file("to-nowhere"));
    std::filesystem::create_symlink("loop", data.file("loop"));
    struct Case {
        const char* name;
        bool written;
    } cases[] = {{"link", true},       {"chain", true},       {"dangling", true}, {"to-fifo", false},
                 {"to-folder", false}, {"to-nowhere", false}, {"loop", false}};
    // Order matters: "link" and "chain" lead to the same f.dat, so the later case leaves its own
    // name there as the final text. The name doubles as the content, which ties each file to the
    // case that wrote it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error, reason;
        EXPECT_EQ(platform::writeFileAtomically(data.file(c.name), c.name, &error, &reason), c.written)
            << error;
        EXPECT_TRUE(std::filesystem::is_symlink(data.file(c.name)));
        if (c.written) {
            EXPECT_EQ(readText(data.file(c.name)), c.name);
        } else {
            EXPECT_FALSE(reason.empty());
        }
    }
    EXPECT_EQ(readText(outside.file("f.dat")), "chain");
    EXPECT_EQ(readText(outside.file("new.dat")), "dangling");
    EXPECT_EQ(std::filesystem::status(outside.file("fifo")).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_empty(outside.file("folder")));
    EXPECT_EQ(data.names().size(), std::size(cases));  // no temporary left
    EXPECT_EQ(outside.names().size(), 4u);             // f.dat, new.dat, fifo, folder

    // A damaged file behind a link is copied aside beside the link; nothing outside is renamed, and a
    // link to anything but a regular file keeps nothing aside.
    std::string aside = platform::keepAside(data.file("chain"));
    EXPECT_EQ(aside.rfind(data.file("chain.damaged-"), 0), 0u) << aside;
    EXPECT_EQ(readText(aside), "chain");
    EXPECT_TRUE(std::filesystem::is_symlink(data.file("chain")));
    EXPECT_EQ(readText(outside.file("f.dat")), "chain");
    EXPECT_EQ(platform::keepAside(data.file("to-fifo")), "");
    EXPECT_EQ(outside.names().size(), 4u);
}

TEST(AtomicFile, AFaultFailsTheWriteBeforeItTouchesAnything) {
    TempDir dir;
    writeText(dir.file("a.dat"), "old");
    // The hook is given a path and fails only writes to a.dat, so b.dat shows that others go
    // through.
    platform::setWriteFault([](const std::string& path) { return path.find("a.dat") != std::string::npos; });
    std::string error;
    EXPECT_FALSE(platform::writeFileAtomically(dir.file("a.dat"), "new", &error));
    EXPECT_TRUE(platform::writeFileAtomically(dir.file("b.dat"), "new", &error)) << error;
    // The hook is not tied to this test's scope; setting an empty function removes it before later
    // tests write.
    platform::setWriteFault({});
    EXPECT_EQ(readText(dir.file("a.dat")), "old");
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST(AtomicFile, ALimitOnFileSizeFailsTheWriteWithTheSystemsReason) {
    TempDir dir;
    std::string path = dir.file("f.dat");
    writeText(path, "old");
    std::string error, reason;
    // In a child, so the limit and its signal stay there.
    pid_t child = ::fork();
    // Past the limit the default action of SIGXFSZ kills the process; when it is ignored, the
    // write fails with EFBIG instead. The verdict goes back as the exit code, since a failed
    // expectation in the child would not be counted in the parent. _exit runs no destructors, so
    // dir is destroyed only in the parent.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool ok = platform::writeFileAtomically(path, std::string(1000, 'n'), &error, &reason);
        ::_exit(!ok && reason == std::strerror(EFBIG) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal fails here as well, because WIFEXITED is then false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readText(path), "old");
    EXPECT_EQ(dir.names().size(), 1u);
}

TEST(AtomicFile, TemporariesOfInterruptedWritesAreRemovedAndNothingElse) {
    TempDir dir;
    // Names to remove have a leading dot, a name, ".tmp-" and six letters or digits. The near
    // misses below lack the dot, have five or seven characters, lack the name, or contain a dot
    // among the six.
    const char* temporaries[] = {".snapshot0.dat.tmp-a1B2c3", ".prefs.json.tmp-XXXXXX",
                                 ".datasteasy.dat.tmp-000000", ".snapshot4.clock.tmp-zzzzzz"};
    const char* others[] = {
        "snapshot0.dat",  ".hidden",     "x.tmp-abc123",  ".a.tmp-abc12",
        ".a.tmp-abc1234", ".tmp-abc123", ".a.tmp-ab.c12", "prefs.json.damaged-1700000000"};
    for (const char* name : temporaries) writeText(dir.file(name), "partial");
    for (const char* name : others) writeText(dir.file(name), "keep");
    std::filesystem::create_directories(dir.file(".sub.tmp-abcdef"));  // not a file the writer made
    EXPECT_EQ(platform::removeAtomicTemporaries(dir.path()), 4);
    auto names = dir.names();
    std::sort(names.begin(), names.end());
    std::vector<std::string> kept(std::begin(others), std::end(others));
    kept.push_back(".sub.tmp-abcdef");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names, kept);
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(platform::removeAtomicTemporaries(dir.file("missing")), 0);
}
