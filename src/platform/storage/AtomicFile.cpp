#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/storage/Persist.h"

namespace platform {

namespace {

std::string reason(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

constexpr const char kTempMark[] = ".tmp-";
constexpr std::size_t kTempRandom = 6;  // mkstemp's XXXXXX

// Where a write to path lands: through any chain of symbolic links to the file they name (which may
// not exist yet), so that the rename replaces that file and not the link.
std::filesystem::path followLinks(std::filesystem::path path) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, ec); ++hops) {
        std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// Zero when target may be replaced: a regular file, or nothing yet in a folder that exists. Anything
// else (a device, a FIFO, a folder, a socket, a loop of links) is not ours to turn into a file.
int refusal(const std::filesystem::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) return 0;
        return S_ISDIR(st.st_mode) ? EISDIR : S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
    }
    if (errno != ENOENT) return errno;
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    if (::stat(folder.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

WriteFault& writeFault() {
    static WriteFault fault;
    return fault;
}

}  // namespace

void setWriteFault(WriteFault fault) {
    writeFault() = std::move(fault);
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error,
                         std::string* systemReason) {
    const std::filesystem::path target = followLinks(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern =
        (folder / ("." + target.filename().string() + kTempMark + std::string(kTempRandom, 'X'))).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    auto report = [&](const std::string& what, int err) {
        setError(error, reason(what, path, err));
        setError(systemReason, std::strerror(err));
        return false;
    };

    if (int err = refusal(target)) {
        if (err == EINVAL) {
            setError(error, "will not replace " + path + ": it is not a regular file");
            setError(systemReason, "not a regular file");
            return false;
        }
        return report("cannot replace", err);
    }
    if (writeFault() && writeFault()(path)) return report("cannot write", EIO);

    int fd = ::mkstemp(name.data());
    if (fd < 0) return report("cannot create a temporary file beside", errno);
    std::string temp(name.data());
    auto fail = [&](const std::string& what, int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return report(what, err);
    };

    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write", errno);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fchmod(fd, 0644) != 0) return fail("cannot set the mode of", errno);
    if (::fsync(fd) != 0) return fail("cannot flush", errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return report("cannot close", err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return report("cannot replace", err);
    }
    // The rename itself is durable only once the folder's entry is on disk.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    persistDataFolder();
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    bytes = buffer.str();
    return true;
}

std::string keepAside(const std::string& path, bool copy, std::string* error) {
    // Behind a link the damaged file may be anyone's, anywhere: it is copied, never moved, and the
    // copy lands beside the link, in our own folder. The link stays for the next write.
    std::error_code ec;
    const std::filesystem::path target = followLinks(path);
    if (target != std::filesystem::path(path)) {
        if (!std::filesystem::is_regular_file(target, ec)) {
            setError(error, path + " does not lead to a regular file");
            return std::string();
        }
        copy = true;
    }
    const std::string stem = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = stem;
    for (int n = 1;
         std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n) {
        if (n > 100) {
            setError(error, "no free name beside " + path);
            return std::string();
        }
        aside = stem + "-" + std::to_string(n);
    }
    if (copy) {
        std::filesystem::copy_file(target, aside, ec);
    } else {
        std::filesystem::rename(path, aside, ec);
    }
    if (ec) {
        setError(error, ec.message());
        return std::string();
    }
    return aside;
}

bool isAtomicTemporaryName(const std::string& fileName) {
    const std::size_t mark = sizeof kTempMark - 1;
    // "." + at least one character of the target's name + ".tmp-" + the random part.
    if (fileName.size() < 2 + mark + kTempRandom || fileName[0] != '.') return false;
    const std::size_t at = fileName.size() - kTempRandom - mark;
    if (fileName.compare(at, mark, kTempMark) != 0) return false;
    for (std::size_t i = fileName.size() - kTempRandom; i < fileName.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(fileName[i]))) return false;
    return true;
}

int removeAtomicTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!isAtomicTemporaryName(it->path().filename().string())) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (std::filesystem::remove(it->path(), kind)) ++removed;
    }
    return removed;
}

}  // namespace platform
