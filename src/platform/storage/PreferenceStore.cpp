/*
 * Keeps typed preferences in a map and exchanges them with a JSON file. The constructor calls
 * load, which sorts what it finds into good and bad entries and hands a damaged file to setAside
 * or keepValidEntries. After that, reads and writes touch only memory until flush writes the whole
 * map out. A byte total is carried beside the map and must change with it, because set judges the
 * quota from that total alone. Nothing flushes on destruction, so changes made since the last
 * flush are lost unless the caller saves them.
 */
#include "platform/storage/PreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

namespace platform {

namespace {

using nlohmann::json;

// Returned by reference so that shared and resetShared work on the same pointer. Being local to
// the function, it is built on first use and does not depend on the order of other static objects.
std::unique_ptr<PreferenceStore>& sharedSlot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

// Reads back the three spellings flush writes for floats JSON cannot express. Other text gives
// nullopt, and load then drops the entry.
std::optional<float> nonFinite(const std::string& text) {
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::string defaultPath() {
    return (std::filesystem::path(DataFolder::path()) / "prefs.json").string();
}

}  // namespace

PreferenceStore::PreferenceStore(std::string filePath) : _filePath(std::move(filePath)) {
    load();
}

PreferenceStore& PreferenceStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_unique<PreferenceStore>(defaultPath());
    return *slot;
}

// The new store is loaded before it replaces the old one. The old one is destroyed without a
// flush, so references taken earlier from shared no longer hold.
void PreferenceStore::resetShared(const std::string& filePath) {
    sharedSlot() = std::make_unique<PreferenceStore>(filePath.empty() ? defaultPath() : filePath);
}

// Numbers count as sizeof(double) whether int or float, so "volume" holding a number weighs 6 + 8
// = 14 bytes. The JSON punctuation and type names are not counted, so the file is larger than this
// total.
std::size_t PreferenceStore::weight(const std::string& key, const Entry& entry) {
    const std::string* text = std::get_if<std::string>(&entry);
    return key.size() + (text ? text->size() : sizeof(double));
}

// The stored type must match exactly: a key written by setFloat gives the default here, not a
// rounded value. The other getters treat a mismatch the same way.
int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::getFloat(const std::string& key, float defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void PreferenceStore::setInt(const std::string& key, int value) {
    set(key, value);
}
void PreferenceStore::setFloat(const std::string& key, float value) {
    set(key, value);
}
void PreferenceStore::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

// Overwrites whatever the key held, even a value of another type.
void PreferenceStore::set(const std::string& key, Entry entry) {
    std::size_t bytes = _bytes + weight(key, entry);
    auto it = _entries.find(key);
    // The replaced entry gives its bytes back before the quota is judged, so exchanging one number
    // for another costs nothing even in a full store.
    if (it != _entries.end()) bytes -= weight(key, it->second);
    // Tested before the map is touched, so a refusal leaves the old value and the total in place.
    // A total of exactly kMaxBytes is still accepted.
    if (bytes > kMaxBytes) {
        throw PreferenceStoreError("Could not store preference value");
    }
    _entries[key] = std::move(entry);
    _bytes = bytes;
}

bool PreferenceStore::hasKey(const std::string& key) const {
    return _entries.count(key) != 0;
}

void PreferenceStore::deleteKey(const std::string& key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return;
    // Must come before the erase, which destroys the key and value that are being weighed.
    _bytes -= weight(key, it->second);
    _entries.erase(it);
}

void PreferenceStore::deleteAll() {
    _entries.clear();
    _bytes = 0;
}

void PreferenceStore::flush() {
    json entries = json::object();
    for (const auto& [key, entry] : _entries) {
        if (const int* i = std::get_if<int>(&entry)) {
            // The double braces make an object with one member named after the type, such as
            // {"int": 5}. load relies on that shape to restore the same type.
            entries[key] = {{"int", *i}};
        } else if (const float* f = std::get_if<float>(&entry)) {
            // JSON has no NaN or infinity; they are kept as text so the file still loads.
            if (std::isfinite(*f)) {
                entries[key] = {{"float", *f}};
            } else {
                entries[key] = {{"float", std::isnan(*f) ? "nan" : *f > 0 ? "inf" : "-inf"}};
            }
        } else {
            entries[key] = {{"text", std::get<std::string>(entry)}};
        }
    }
    json document = {{"format", 1}, {"entries", std::move(entries)}};
    // Invalid UTF-8 in a text entry is replaced rather than refused: the store keeps working.
    std::string text = document.dump(1, '\t', false, json::error_handler_t::replace) + "\n";

    std::filesystem::path folder = std::filesystem::path(_filePath).parent_path();
    // A failure to create the folder is not reported here; it shows up as a failed write below. A
    // bare file name has no parent folder to create.
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!writeFileAtomically(_filePath, text, &error)) {
        throw PreferenceStoreError("Could not save preferences: " + error);
    }
}

void PreferenceStore::load() {
    std::error_code ec;
    // A missing file is the normal first run: the store stays empty and is not marked as damaged.
    if (!std::filesystem::exists(_filePath, ec)) return;
    std::string text;
    if (!readWholeFile(_filePath, text)) {
        // Unreadable is not damaged: leave the file alone, a later flush may still replace it.
        Log::debug("cannot read the preference store " + _filePath + "; starting empty");
        return;
    }
    // The last argument turns parse exceptions off, so broken JSON comes back as a discarded value
    // and is handled with the other unusable shapes.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("entries") ||
        !document["entries"].is_object()) {
        setAside("not a preference file");
        return;
    }
    // Each entry stands on its own: a bad one is dropped, the others (best times among them) stay.
    std::vector<std::pair<std::string, Entry>> valid;
    std::string dropped;
    for (const auto& [key, value] : document["entries"].items()) {
        std::optional<Entry> entry;
        // Exactly one member is required, since its name is what selects the type. An entry with
        // none or several is dropped.
        if (value.is_object() && value.size() == 1) {
            auto only = value.begin();
            const std::string& type = only.key();
            const json& content = only.value();
            if (type == "int" && content.is_number_integer() && content.get<long long>() >= INT32_MIN &&
                content.get<long long>() <= INT32_MAX) {
                entry = content.get<int>();
            } else if (type == "float" && content.is_number()) {
                entry = content.get<float>();
            } else if (type == "float" && content.is_string() && nonFinite(content.get<std::string>())) {
                entry = *nonFinite(content.get<std::string>());
            } else if (type == "text" && content.is_string()) {
                entry = content.get<std::string>();
            }
        }
        if (entry) {
            valid.emplace_back(key, std::move(*entry));
        } else if (dropped.empty()) {
            // Only the first reason is kept for the log, but a non-empty text also tells the end
            // of load that something was lost.
            dropped = "bad entry " + key;
        }
    }
    // A file grown past the quota (by hand, or by an older build) keeps what fits, smallest entries
    // first so that many small settings outweigh one huge value; the store can then be written again.
    std::stable_sort(valid.begin(), valid.end(), [](const auto& a, const auto& b) {
        return weight(a.first, a.second) < weight(b.first, b.second);
    });
    std::size_t bytes = 0;
    for (auto& [key, entry] : valid) {
        const std::size_t w = weight(key, entry);
        // With weights in ascending order, once one entry does not fit, the later ones do not
        // either. For example, with 10 bytes left, an entry of 14 is skipped and those after it
        // weigh at least 14.
        if (bytes + w > kMaxBytes) {
            if (dropped.empty()) dropped = "over the size limit";
            continue;
        }
        bytes += w;
        _entries.emplace(key, std::move(entry));
    }
    _bytes = bytes;
    // Runs after the entries and their total are in place, because keepValidEntries flushes them.
    // A load that dropped nothing leaves the file untouched.
    if (!dropped.empty()) keepValidEntries(dropped);
}

void PreferenceStore::keepValidEntries(const std::string& why) {
    _foundDamaged = true;
    // The file as it was stays beside the rewritten one, for whoever wants to look at what was lost.
    std::string error;
    std::string aside = keepAside(_filePath, true, &error);
    Log::debug("preference store " + _filePath + " is damaged (" + why + "); kept " +
               std::to_string(_entries.size()) + " entries" +
               (aside.empty() ? ", could not copy it aside: " + error : ", the file as it was is " + aside));
    // Rewriting without a copy would destroy the only record of the dropped entries, so the file
    // is left as it is.
    if (aside.empty()) return;
    // This runs inside the constructor, where an escaping exception would leave the caller with no
    // store. The kept entries are usable in memory even when the rewrite fails.
    try {
        flush();
    } catch (const PreferenceStoreError& e) {
        // The damaged file stays in place; the next flush replaces it.
        Log::debug(e.what());
    }
}

void PreferenceStore::setAside(const std::string& why) {
    _foundDamaged = true;
    std::string error;
    std::string aside = keepAside(_filePath, false, &error);
    if (aside.empty()) {
        Log::debug("preference store " + _filePath + " is damaged (" + why +
                   "); starting empty, could not set it aside: " + error);
    } else {
        Log::debug("preference store " + _filePath + " is damaged (" + why + "); starting empty, kept as " +
                   aside);
    }
    _entries.clear();
    _bytes = 0;
}

}  // namespace platform
