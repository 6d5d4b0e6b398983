#pragma once
// Reads and writes a level's stage ladder: an NRBF stream of a generic dictionary from int to
// StageInfo, laid out as the .NET BinaryFormatter writes Dictionary<int, StageInfo>.
#include <optional>
#include <string>

#include "platform/storage/Nrbf.h"
#include "settings/StageInfo.h"

class StageUtils {
  public:
    // None when the file does not exist; an empty map (with a log line, and the reason in *damage)
    // when it cannot be read or decoded.
    static std::optional<StageMap> LoadData(const std::string& fileName, std::string* damage = nullptr);
    // Replaces the file atomically. False (with a log line, and the reason in *error) when any step
    // fails; the file is then as it was.
    static bool Save(const std::string& fileName, const StageMap& data, std::string* error = nullptr);

    static std::string Encode(const StageMap& data);
    // None, with the reason in *error, for anything but a well-formed stage dictionary.
    static std::optional<StageMap> Decode(const std::string& bytes, std::string* error = nullptr);
    // Whether a class shape is one of the stage file's (the dictionary, its comparer and pairs, StageInfo).
    static bool AcceptsClass(const platform::nrbf::ClassShape& shape);
};
