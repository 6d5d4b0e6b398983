// The game executable's command line, run as a user runs it: status, messages, and what it leaves in
// its data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace {

// Far longer than any of these runs takes: only a hang reaches it.
constexpr int kGuardMs = 60000;

struct Child {
    pid_t pid = -1;
    int out = -1, err = -1;
};

// Starts the game with no display at all (a wrong start would say so and end instead of opening an
// unseen window), its data in `dataDir`.
Child start(const std::vector<std::string>& args, const std::string& dataDir) {
    const auto dropped = [](const std::string& entry) {
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "CHESS_DATA_DIR="})
            if (entry.rfind(name, 0) == 0) return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!dropped(*e)) env.emplace_back(*e);
    env.push_back("CHESS_DATA_DIR=" + dataDir);
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<std::string> argv{CHESS_GAME};
    argv.insert(argv.end(), args.begin(), args.end());

    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        std::vector<char*> a, e;
        for (auto& s : argv) a.push_back(s.data());
        for (auto& s : env) e.push_back(s.data());
        a.push_back(nullptr);
        e.push_back(nullptr);
        execve(a[0], a.data(), e.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    return {pid, out[0], err[0]};
}

std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    close(fd);
    return text;
}

// Waits for the child's end within the guard; -1 when it did not end there (it is then killed).
int finish(const Child& c, bool* bySignal = nullptr) {
    const int pidfd = int(syscall(SYS_pidfd_open, c.pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        const int ready = poll(&p, 1, kGuardMs);
        close(pidfd);
        if (ready <= 0) kill(c.pid, SIGKILL);
    }
    int status = 0;
    waitpid(c.pid, &status, 0);
    if (bySignal) *bySignal = WIFSIGNALED(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(const std::vector<std::string>& args, const std::string& dataDir) {
    const Child c = start(args, dataDir);
    // The game writes little: reading one pipe to its end before the other cannot block it.
    std::string out = drain(c.out), err = drain(c.err);
    return {finish(c), out, err};
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Blocks until a file called `name` is complete in `dir` (written in place, or renamed into it as the
// atomic saves do), or the guard passes.
bool waitForFile(const std::string& dir, const std::string& name) {
    const int fd = inotify_init1(IN_CLOEXEC);
    if (fd < 0) return false;
    inotify_add_watch(fd, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    bool seen = std::filesystem::exists(std::filesystem::path(dir) / name);
    while (!seen) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kGuardMs) <= 0) break;
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
            if (ev->len && name == ev->name) seen = true;
            at += ssize_t(sizeof(inotify_event) + ev->len);
        }
    }
    close(fd);
    return seen;
}

}  // namespace

TEST(ChessCommandLine, HelpListsTheOptionsAndExitsZero) {
    TempDir data;
    const Outcome r = run({"--help"}, data.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* option : {"--headless", "--screenshot FILE.png", "--after SECONDS", "--seconds SECONDS",
                               "--fps N", "--size WxH", "--stats", "--help",
                               "--mode easy|medium|hard|expert|two", "--white", "--black", "--moves"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    EXPECT_TRUE(data.names().empty());
}

TEST(ChessCommandLine, ABadCommandLineSaysWhatAndStartsNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string message;  // a part of the one line on stderr
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"easy"}, "unexpected argument 'easy'"},
        {{"--mode", "blitz"}, "--mode: unknown mode 'blitz'"},
        {{"--mode"}, "--mode needs a value"},
        {{"--mode", "easy", "--moves", "e2e4,e7e5,e1e3"}, "illegal move 'e1e3' at ply 3"},
        {{"--mode", "two", "--moves", "e2e4,e7"}, "malformed move 'e7' at ply 2"},
        {{"--mode", "easy", "--moves", "e2e4,e7e5,e4e5q"}, "illegal move 'e4e5q' at ply 3"},
        {{"--moves", "e2e4"}, "--moves needs --mode"},
        {{"--fen", "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1"},
         "--fen: not a position a game reaches: Black is in check with White to move"},
        {{"--fen", "4k3/8/8/8/8/8/4R3/4K3 w"}, "--fen: not a position a game reaches"},
        {{"--headless", "--seconds", "-1"}, "--seconds: '-1' is not a number"},
        {{"--headless", "--seconds", "soon"}, "--seconds: 'soon' is not a number"},
        {{"--screenshot", "x.png", "--after", "86401"}, "--after: '86401' is not a number from 0 to 86400"},
        {{"--screenshot", "x.png", "--after", "inf"}, "--after: 'inf'"},
        {{"--screenshot", "x.png", "--after", "nan"}, "--after: 'nan'"},
        {{"--screenshot", "x.png", "--after", "1e999"}, "--after: '1e999'"},
        {{"--screenshot", "x.jpg"}, "--screenshot: 'x.jpg' does not end in .png"},
        {{"--screenshot", ".png"}, "--screenshot: '.png' does not end in .png"},
        {{"--headless", "--fps", "0"}, "--fps: '0' is not a whole number from 1 to 1000"},
        {{"--size", "1280"}, "--size: '1280' is not a size"},
        {{"--size", "1280x-720"}, "--size: '1280x-720' is not a size"},
        {{"--size", "99x720"}, "--size: '99x720' is not a size"},
    };
    for (const Case& c : cases) {
        TempDir data;
        const std::string where = testing::PrintToString(c.args);
        const Outcome r = run(c.args, data.path());
        EXPECT_EQ(r.status, 2) << where << ": " << r.err;
        EXPECT_EQ(r.err.rfind("chess: ", 0), 0u) << where << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << where << ": " << r.err;
        EXPECT_EQ(r.out, "") << where;
        EXPECT_TRUE(data.names().empty()) << where;
        EXPECT_FALSE(std::filesystem::exists("x.png")) << where;
    }
}

TEST(ChessCommandLine, WithoutADisplayItSaysSoAndEndsAtOnce) {
    TempDir data;
    const Outcome r = run({}, data.path());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("chess: cannot open a window"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless or --screenshot"), std::string::npos) << r.err;
}

TEST(ChessCommandLine, SigtermEndsAHeadlessGameLikeQuitAndKeepsTheSettings) {
    TempDir data;
    const Child c = start({"--headless", "--seconds", "86400", "--mode", "easy", "--black"}, data.path());
    // The level's saved game appears when the player is first asked to move: the game is under way.
    ASSERT_TRUE(waitForFile(data.path(), "snapshot0.dat"));
    // What is on disk now was written at the start; what appears after the signal is the quit's own.
    std::filesystem::remove(data.file("prefs.json"));
    kill(c.pid, SIGTERM);
    bool bySignal = true;
    // Its end first (within the guard): a child that ignored the signal would keep its pipes open.
    const int status = finish(c, &bySignal);
    const std::string err = drain(c.err);
    drain(c.out);
    EXPECT_EQ(status, 0) << err;
    EXPECT_FALSE(bySignal);
    const std::string prefs = readFile(data.file("prefs.json"));
    EXPECT_NE(prefs.find("\"kPlayAs\""), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"playerIsWhite\""), std::string::npos) << prefs;
    EXPECT_TRUE(std::filesystem::exists(data.file("snapshot0.dat")));
}

TEST(ChessCommandLine, APlayersRunPrintsNothing) {
    // The menu with its advertising hook, and games in which each engine answers a move.
    const std::vector<std::string> runs[] = {
        {"--headless", "--seconds", "4"},
        {"--headless", "--seconds", "3", "--mode", "easy", "--white", "--moves", "e2e4,e7e5,g1f3"},
        {"--headless", "--seconds", "3", "--mode", "medium", "--white", "--moves", "e2e4,e7e5,g1f3"},
    };
    for (const auto& args : runs) {
        TempDir data;
        const std::string where = testing::PrintToString(args);
        const Outcome r = run(args, data.path());
        EXPECT_EQ(r.status, 0) << where;
        EXPECT_EQ(r.out, "") << where;
        EXPECT_EQ(r.err, "") << where;
    }
}
