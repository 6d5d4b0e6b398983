#pragma once
// Text labels of a few settings choices, by index. Maps keep insertion order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DataConst {
  public:
    using ValueMap = std::vector<std::pair<int32_t, std::string>>;

    ValueMap playasValues;
    ValueMap captureValues;
    ValueMap ruleValues;
    ValueMap kingValues;

    static DataConst& Instance();

    // The key of the first entry whose text equals val exactly; 0 when none does.
    static int32_t KeyByValue(const ValueMap& dict, const std::string& val);

    int32_t getPlayasIndex(const std::string& val) const { return KeyByValue(playasValues, val); }
    int32_t getCaptureIndex(const std::string& val) const { return KeyByValue(captureValues, val); }
    int32_t getRuleIndex(const std::string& val) const { return KeyByValue(ruleValues, val); }
    int32_t getKingIndex(const std::string& val) const { return KeyByValue(kingValues, val); }

  private:
    DataConst();
};
