#pragma once
// Whole-file replacement that never leaves a half-written file behind: the bytes go to a temporary
// file in the same folder, are flushed to disk, and the temporary is renamed over the target. A reader
// sees the old file or the new one.
//
// A target that is a symbolic link is followed only to a regular file, or to a name not taken yet in a
// folder that exists: the temporary is made beside that file and renamed over it, and the link stays.
// Any other target (a device, a FIFO, a folder) is refused and left as it is.
#include <functional>
#include <string>

namespace platform {

// Returns false and fills *error (when given) with a readable reason on any failure; the target is
// then untouched and the temporary removed. *systemReason gets the system's own words alone ("No
// space left on device"), short enough to show a player.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                         std::string* systemReason = nullptr);

// Tests stand in for a failing disk or a killed process: while set, a write whose path (as given to
// writeFileAtomically) makes fault return true fails before it touches anything. Empty to clear.
using WriteFault = std::function<bool(const std::string& path)>;
void setWriteFault(WriteFault fault);

// Reads a whole file. Returns false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes);

// Keeps a file that could not be read as "<path>.damaged-<seconds since 1970>" (a numbered suffix
// when that name is taken), moved away or, with copy, copied so that the original stays in place.
// Returns the new name, or empty (with the reason in *error) when that failed. Behind a symbolic
// link the file it names is copied (whatever copy says) to "<link>.damaged-..." beside the link, and
// nothing but a regular file is kept aside that way.
std::string keepAside(const std::string& path, bool copy = false, std::string* error = nullptr);

// Whether a file name is one of writeFileAtomically's temporaries (".<name>.tmp-XXXXXX").
bool isAtomicTemporaryName(const std::string& fileName);
// Removes the temporaries that interrupted writes left directly in folder; returns how many went.
int removeAtomicTemporaries(const std::string& folder);

}  // namespace platform
