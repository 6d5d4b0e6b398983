#pragma once
// Durability beyond the process, called after every completed atomic write. On the desktop the write's
// own fsync already did it and this does nothing; in the browser the data folder lives in memory and is
// copied to the browser's storage here (asynchronously: the page tracks whether a copy is pending).
namespace platform {

void persistDataFolder();

}  // namespace platform
