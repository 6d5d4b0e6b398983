#pragma once
// The layer through which the settings write the preference store: numbers are kept as decimal text
// entries. A refused write raises platform::PreferenceStoreError ("Could not store preference value").
#include <optional>
#include <string>

class ZPlayerPrefs {
  public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    static void Save();
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // A 32-bit signed decimal: white space around it, an optional sign, digits only.
    static std::optional<int> ParseInt(const std::string& text);
    static std::optional<float> ParseFloat(const std::string& text);
};
