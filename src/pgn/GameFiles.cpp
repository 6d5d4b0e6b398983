#include "pgn/GameFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

namespace pgn {
namespace {

// The mode as it goes into a file name: lower-case letters, digits and '-' only.
std::string fileSafe(const std::string& mode) {
    std::string safe;
    for (char c : mode) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') safe += c;
    }
    return safe.empty() ? std::string("game") : safe;
}

}  // namespace

std::string gamesFolder() {
    return (std::filesystem::path(platform::DataFolder::path()) / "games").string();
}

std::string freeGameName(const std::string& mode, std::time_t when, std::string* path,
                         const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "could not create the folder " + folder + ": " + ec.message();

    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string stem = std::string(stamp) + "_" + fileSafe(mode);

    // Games end seconds apart at the least, so a short search for a free name is enough.
    for (int n = 1; n <= 1000; ++n) {
        const std::string name = stem + (n == 1 ? std::string() : "_" + std::to_string(n)) + ".pgn";
        const std::filesystem::path target = std::filesystem::path(folder) / name;
        // A name taken by anything, a dangling link included, is not free.
        if (std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found)
            continue;
        if (path) *path = target.string();
        return std::string();
    }
    return "no free file name for " + stem + ".pgn in " + folder;
}

std::string saveGame(const std::string& text, const std::string& mode, std::time_t when, std::string* path,
                     const std::string& folder) {
    std::string target;
    if (std::string refused = freeGameName(mode, when, &target, folder); !refused.empty()) return refused;
    std::string error;
    if (!platform::writeFileAtomically(target, text, &error)) return error;
    if (path) *path = target;
    return std::string();
}

}  // namespace pgn
