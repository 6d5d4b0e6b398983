#pragma once
// Whole-file replacement that never leaves a half-written file behind: the bytes go to a temporary
// file in the same folder, are flushed to disk, and the temporary is renamed over the target. A reader
// sees the old file or the new one.
#include <string>

namespace platform {

// Returns false and fills *error (when given) with a readable reason on any failure; the target is
// then untouched and the temporary removed.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Reads a whole file. Returns false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes);

}  // namespace platform
