/*
 * Creates the shared label tables on first use and finds a label's key by scanning the entries in
 * order.
 */
#include "settings/DataConst.h"

DataConst::DataConst() : playasValues{{0, "First"}, {1, "Second"}} {}

DataConst& DataConst::Instance() {
    static DataConst instance;
    return instance;
}

int32_t DataConst::KeyByValue(const ValueMap& dict, const std::string& val) {
    for (const auto& [key, text] : dict) {
        if (text == val) return key;
    }
    return 0;
}
