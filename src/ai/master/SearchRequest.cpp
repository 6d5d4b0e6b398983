/*
 * Turns searches and their answers into lines of text and back, and runs a request on one of two
 * engines. Both decoders share one line splitter, which hands each key and value to a lambda that
 * fills a struct and can refuse the line. A refused line or a missing required key makes the whole
 * decode return nothing, so a caller never gets a half-read struct. The encoders and decoders must
 * agree on the keys: one written here but not read there would make the text unreadable.
 */
#include "ai/master/SearchRequest.h"

#include <charconv>
#include <sstream>

namespace master {

namespace {

// The whole text must be the number: "12" is read, while "12x", an empty value or one too large
// for T is refused. A minus sign is refused too when T is unsigned, as for the node counts.
template <typename T>
bool readNumber(std::string_view text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& w : list) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Calls field(key, value) for each "key value" line; false when one is refused.
template <typename Field>
bool eachLine(std::string_view text, Field field) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack its newline; the rest then becomes empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) continue;
        const std::size_t space = line.find(' ');
        const std::string_view key = line.substr(0, space);
        // Only the first space separates, so "fen 8/8 w" gives the key "fen" and the value "8/8
        // w". A key alone gets an empty value.
        const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (!field(key, value)) return false;
    }
    return true;
}

}  // namespace

std::string encodeRequest(const SearchRequest& r) {
    std::string out = r.engine == SearchRequest::Engine::Master ? "engine master\n" : "engine mailbox\n";
    out += "fen " + r.fen + "\n";
    for (const std::string& h : r.history) out += "history " + h + "\n";
    const Limits& l = r.limits;
    out += "depth " + std::to_string(l.depth) + "\nnodes " + std::to_string(l.nodes) + "\ntime " +
           std::to_string(l.timeMs) + "\nsoft " + std::to_string(l.softTimeMs) + "\nbook " +
           (l.useBook ? "1" : "0") + "\n";
    // Left out when empty; the decoder's list then keeps its empty default.
    if (!l.excludedRootMoves.empty()) out += "exclude " + joined(l.excludedRootMoves) + "\n";
    return out;
}

std::optional<SearchRequest> decodeRequest(std::string_view text) {
    SearchRequest r;
    bool haveFen = false;
    const bool ok = eachLine(text, [&](std::string_view key, std::string_view value) {
        if (key == "engine") {
            if (value != "master" && value != "mailbox") return false;
            r.engine = value == "master" ? SearchRequest::Engine::Master : SearchRequest::Engine::Mailbox;
            return true;
        }
        // The comma expression stores the value and then yields true, which accepts the line.
        if (key == "fen") return haveFen = true, r.fen = std::string(value), true;
        // Repeated lines add up in the order they were written, which keeps the positions oldest
        // first; other keys keep their last value.
        if (key == "history") return r.history.emplace_back(value), true;
        if (key == "depth") return readNumber(value, r.limits.depth);
        if (key == "nodes") return readNumber(value, r.limits.nodes);
        if (key == "time") return readNumber(value, r.limits.timeMs);
        if (key == "soft") return readNumber(value, r.limits.softTimeMs);
        if (key == "book") return r.limits.useBook = value == "1", true;
        if (key == "exclude") return r.limits.excludedRootMoves = words(value), true;
        return false;
    });
    // Only the FEN is required; other absent keys keep the defaults of SearchRequest and Limits.
    if (!ok || !haveFen) return std::nullopt;
    return r;
}

std::string encodeResult(const Result& r) {
    std::string out = "move " + r.move.value_or("none") + "\nscore " + std::to_string(r.score) + "\n";
    if (r.mate) out += "mate " + std::to_string(*r.mate) + "\n";
    out += "depth " + std::to_string(r.depth) + "\nnodes " + std::to_string(r.nodes) + "\ntime " +
           std::to_string(r.timeMs) + "\nbook " + (r.fromBook ? "1" : "0") + "\nstopped " +
           (r.stopped ? "1" : "0") + "\n";
    if (!r.pv.empty()) out += "pv " + joined(r.pv) + "\n";
    return out;
}

std::optional<Result> decodeResult(std::string_view text) {
    Result r;
    bool haveMove = false;
    const bool ok = eachLine(text, [&](std::string_view key, std::string_view value) {
        if (key == "move") {
            // Set for "none" too, so an answer without a move differs from a text that lacks the
            // line.
            haveMove = true;
            if (value != "none") r.move = std::string(value);
            return true;
        }
        if (key == "score") return readNumber(value, r.score);
        if (key == "mate") {
            int m = 0;
            if (!readNumber(value, m)) return false;
            r.mate = m;
            return true;
        }
        if (key == "depth") return readNumber(value, r.depth);
        if (key == "nodes") return readNumber(value, r.nodes);
        if (key == "time") return readNumber(value, r.timeMs);
        if (key == "book") return r.fromBook = value == "1", true;
        if (key == "stopped") return r.stopped = value == "1", true;
        if (key == "pv") return r.pv = words(value), true;
        return false;
    });
    if (!ok || !haveMove) return std::nullopt;
    return r;
}

Result SearchService::run(const SearchRequest& request) {
    if (request.engine == SearchRequest::Engine::Master)
        return _master.search(request.fen, request.limits, request.history);
    Result r;
    // Set on every request because the engine outlives it: the book choice of the previous request
    // must not carry over.
    _mailbox.oBook = request.limits.useBook ? mailbox::OBookMem() : mailbox::OBookMem({}, {}, 0);
    const std::uint64_t before = _mailbox.nodes;
    r.move = _mailbox.GetNextMove(request.fen, std::nullopt, request.limits.depth);
    // The difference leaves out nodes counted before this call.
    r.nodes = _mailbox.nodes - before;
    r.score = _mailbox.LastScore();
    // A move found without searching a node is taken to come from the book, and its depth is then
    // reported as 0.
    r.fromBook = r.move && r.nodes == 0;
    r.depth = r.fromBook ? 0 : request.limits.depth;
    if (r.move) r.pv = {*r.move};
    return r;
}

}  // namespace master
