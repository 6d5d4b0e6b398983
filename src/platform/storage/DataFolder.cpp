/*
 * Picks the data folder from environment variables afresh on each call: resolve does the choosing,
 * and path also creates the folder with its parents.
 */
#include "platform/storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"

namespace platform {

namespace {

std::string fromEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable becomes an empty string, so resolve treats unset and empty alike.
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string DataFolder::resolve() {
    std::string overridden = fromEnv("CHESS_DATA_DIR");
    if (!overridden.empty()) return overridden;
    std::string xdg = fromEnv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (!xdg.empty() && xdg.front() == '/') return (std::filesystem::path(xdg) / "chess").string();
    std::string home = fromEnv("HOME");
    if (home.empty()) home = ".";
    return (std::filesystem::path(home) / ".local" / "share" / "chess").string();
}

std::string DataFolder::path() {
    std::string folder = resolve();
    std::error_code ec;
    // A folder that already exists is not an error here, so path can be called repeatedly.
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::debug("cannot create the data folder " + folder + ": " + ec.message());
    return folder;
}

}  // namespace platform
