/*
 * Typed access to the shared preference store. Numbers are written as text and come back through
 * ParseInt or ParseFloat, so an entry that does not parse gives the caller's default rather than
 * an error. Strings pass through unchanged. Each write goes straight to the store, and Save
 * flushes it.
 */
#include "settings/ZPlayerPrefs.h"

#include <cstdint>
#include <string_view>

#include "platform/base/FloatText.h"
#include "platform/storage/PreferenceStore.h"

namespace {

platform::PreferenceStore& store() {
    return platform::PreferenceStore::shared();
}

bool isSpace(char c) {
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<int> ZPlayerPrefs::ParseInt(const std::string& text) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long string of digits cannot overflow the 64-bit value.
        // One more than INT32_MAX is let through because the sign is not applied yet:
        // "-2147483648" is valid, while "2147483648" passes here and is refused by the range test
        // below.
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> ZPlayerPrefs::ParseFloat(const std::string& text) {
    std::string_view s = trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    return platform::floatFromText(s);
}

void ZPlayerPrefs::SetInt(const std::string& key, int value) {
    store().setString(key, std::to_string(value));
}

int ZPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return ParseInt(store().getString(key)).value_or(defaultValue);
}

void ZPlayerPrefs::SetFloat(const std::string& key, float value) {
    store().setString(key, platform::floatToText(value));
}

float ZPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return ParseFloat(store().getString(key)).value_or(defaultValue);
}

void ZPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    store().setString(key, value);
}

std::string ZPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return store().getString(key, defaultValue);
}

void ZPlayerPrefs::Save() {
    store().flush();
}
void ZPlayerPrefs::DeleteKey(const std::string& key) {
    store().deleteKey(key);
}
void ZPlayerPrefs::DeleteAll() {
    store().deleteAll();
}
