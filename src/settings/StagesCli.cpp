#include "settings/StagesCli.h"

#include <filesystem>
#include <system_error>

#include "settings/GameModeNames.h"
#include "settings/StageManager.h"

int stagesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "chess-cli: stages needs exactly one DIR\n";
        return 2;
    }
    if (args[0].empty()) {
        err << "chess-cli: stages needs a DIR, not an empty name\n";
        return 2;
    }
    // A folder that cannot be made shows as ladders that cannot be written, below.
    std::error_code ec;
    std::filesystem::create_directories(args[0], ec);
    StageManager::SetDataPath(args[0]);
    StageManager::ResetInstance();
    StageManager& manager = StageManager::Instance();
    // The computer levels only: two players keep no ladder.
    for (const GameModeType mode : kGameModeMenuOrder)
        if (mode != GameModeType::TWOPLAYER)
            out << gameModeName(mode).title << ' ' << manager.getCurrentStage(mode) << '\n';
    out.flush();
    for (const std::string& problem : manager.problems()) err << "chess-cli: " << problem << '\n';
    return manager.problems().empty() ? 0 : 1;
}
