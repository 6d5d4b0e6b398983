#pragma once
// A search as a request and an answer in plain text, so it can be handed to another module (the web
// page's search worker) and back; and the service that answers requests in this process. A request
// names its engine: Master's search under limits, or the mailbox engine's deepening to limits.depth.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/mailbox/ChessEngine.h"
#include "ai/master/MasterEngine.h"

namespace master {

struct SearchRequest {
    enum class Engine { Master, Mailbox };
    Engine engine = Engine::Master;
    std::string fen;
    std::vector<std::string> history;  // Master: the game's earlier positions, oldest first
    Limits limits;                     // depth, nodes, time, soft time, book, excluded moves are sent
};

// One "key value" line per field; FENs and move lists keep their spaces.
std::string encodeRequest(const SearchRequest& request);
std::optional<SearchRequest> decodeRequest(std::string_view text);
std::string encodeResult(const Result& result);
std::optional<Result> decodeResult(std::string_view text);

// Answers requests with engines of its own, kept from one request to the next (Master's table too).
class SearchService {
  public:
    Result run(const SearchRequest& request);

  private:
    MasterEngine _master;
    mailbox::ChessEngine _mailbox;
};

}  // namespace master
