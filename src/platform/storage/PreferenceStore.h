#pragma once
// The key-value preference store: one typed entry (integer, float or text) per key, kept in memory and
// written to a JSON file by flush(). A flush replaces the file atomically. A file that is not a store at
// all is set aside (renamed to <file>.damaged-<time>) and the store starts empty; a store with bad
// entries, or more than kMaxBytes of them, keeps every good entry that fits: a copy of the file as it
// was goes to <file>.damaged-<time> and the file is rewritten with what was kept.
//
// Errors: a refused write raises PreferenceStoreError with a readable message and leaves both the
// entries and the file as they were. Callers that face the user catch it; nothing inside the store
// swallows it.
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace platform {

class PreferenceStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class PreferenceStore {
  public:
    // Entries beyond this many bytes (keys plus values) are refused, like a platform store's quota,
    // so a runaway writer cannot grow the file without bound.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // Opens the store kept in filePath, loading it when the file exists.
    explicit PreferenceStore(std::string filePath);

    // The application's store, <data folder>/prefs.json, opened on first use.
    static PreferenceStore& shared();
    // Reopens the application's store from another file (tools, tests); an empty path means the default.
    static void resetShared(const std::string& filePath = std::string());

    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = std::string()) const;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes every entry to the file (temporary file, fsync, rename).
    void flush();

    const std::string& filePath() const { return _filePath; }
    std::size_t size() const { return _entries.size(); }
    // Bytes counted against kMaxBytes.
    std::size_t bytes() const { return _bytes; }
    // Whether opening found the file damaged (and set it, or a copy of it, aside), for the player to be
    // told once; the second call answers false.
    bool takeFoundDamaged() { return std::exchange(_foundDamaged, false); }

  private:
    using Entry = std::variant<int, float, std::string>;

    static std::size_t weight(const std::string& key, const Entry& entry);
    void set(const std::string& key, Entry entry);
    void load();
    void setAside(const std::string& why);
    void keepValidEntries(const std::string& why);

    std::string _filePath;
    std::map<std::string, Entry> _entries;
    std::size_t _bytes = 0;
    bool _foundDamaged = false;
};

}  // namespace platform
