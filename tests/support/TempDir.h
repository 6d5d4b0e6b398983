/*
 * The folder is made in the constructor and deleted with its contents in the destructor, so paths
 * from it hold only during the object's life.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "chess-test-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated
        // buffer.
        name.push_back('\0');
        _path = ::mkdtemp(name.data());
    }
    ~TempDir() {
        // The overload taking ec doesn't throw on a failed removal.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return (std::filesystem::path(_path) / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            out.push_back(entry.path().filename());
        return out;
    }

  private:
    std::string _path;
};
