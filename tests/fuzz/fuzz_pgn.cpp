// The PGN reader on any bytes: it reads a game or names a fault, never crashes, and what it reads
// replays and writes back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pgn/PgnReader.h"
#include "pgn/PgnWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pgn::PgnGame game;
    std::string error;
    if (!pgn::readGame(std::string_view(reinterpret_cast<const char*>(data), size), game, error)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    pgn::GameRecord record;
    record.date = "2026.12.25";
    record.startFen = game.startFen;
    record.moves = game.moves;
    std::string text;
    if (!pgn::writeGame(record, text, error)) std::abort();
    return 0;
}
