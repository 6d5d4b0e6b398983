/*
 * Checks how the data folder is chosen from three environment variables and that it is created
 * when asked for. EnvVar objects change the process environment for one test or one table row and
 * put it back when destroyed, so cases do not leak into each other.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "platform/storage/DataFolder.h"
#include "support/TempDir.h"

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
  public:
    EnvVar(const char* name, std::optional<std::string> value) : _name(name) {
        // Copied into a string because the setenv below may overwrite the buffer getenv returned.
        if (const char* old = ::getenv(name)) _old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvVar() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }

  private:
    // Not copied: the name must outlive the object, as the string literals here do.
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST(DataFolder, EnvironmentChoosesTheFolder) {
    struct Case {
        std::optional<std::string> chess, xdg, home;
        std::string expected;
    } cases[] = {
        {"/d/override", "/x", "/h", "/d/override"},
        {std::nullopt, "/x", "/h", "/x/chess"},
        {"", "/x", "/h", "/x/chess"},
        {std::nullopt, std::nullopt, "/h", "/h/.local/share/chess"},
        {std::nullopt, "relative", "/h", "/h/.local/share/chess"},
    };
    // No value unsets the variable, while "" sets it empty; an empty CHESS_DATA_DIR and a relative
    // XDG_DATA_HOME are both passed over.
    for (const Case& c : cases) {
        EnvVar a("CHESS_DATA_DIR", c.chess), b("XDG_DATA_HOME", c.xdg), d("HOME", c.home);
        EXPECT_EQ(platform::DataFolder::resolve(), c.expected);
    }
}

TEST(DataFolder, CreatedOnFirstUse) {
    TempDir dir;
    std::string folder = dir.file("a/b/chess");
    EnvVar env("CHESS_DATA_DIR", folder);
    EXPECT_EQ(platform::DataFolder::path(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}
