#pragma once
// Names under which the binary object format records our own classes and the system's.
//
// kGameLibraryName is the library name written for the game's classes (ChessSnapshot, the move
// records, StageInfo). Readers accept any library name for those classes, so files written by a build
// that chose another name still load.
namespace gamelib {

inline constexpr const char* kGameLibraryName =
    "ChessGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kMscorlibSuffix =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

}  // namespace gamelib
