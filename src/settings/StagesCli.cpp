#include "settings/StagesCli.h"

#include <filesystem>
#include <system_error>

#include "settings/StageManager.h"

int stagesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "chess-cli: stages needs exactly one DIR\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(args[0], ec);
    StageManager::SetDataPath(args[0]);
    StageManager::ResetInstance();
    StageManager& manager = StageManager::Instance();
    const std::pair<const char*, GameModeType> levels[] = {{"EASY", GameModeType::EASY},
                                                           {"MEDIUM", GameModeType::MEDIUM},
                                                           {"HARD", GameModeType::HARD},
                                                           {"EXPERT", GameModeType::EXPERT}};
    for (const auto& [name, level] : levels) out << name << ' ' << manager.getCurrentStage(level) << '\n';
    return 0;
}
