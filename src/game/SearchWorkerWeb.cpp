// The web page's search worker: a module of its own (built with BUILD_AS_WORKER) that runs searches in
// a Web Worker, so the page's main thread stays free while the computer thinks. A request and its
// answer are the texts of ai/master/SearchRequest.h.
#include <emscripten.h>

#include <string>

#include "ai/master/SearchRequest.h"

extern "C" EMSCRIPTEN_KEEPALIVE void chess_search(char* data, int size) {
    // One service for the worker's life: Master's table carries from one move to the next.
    static master::SearchService service;
    std::string answer;
    try {
        const auto request = master::decodeRequest(std::string_view(data, size > 0 ? static_cast<std::size_t>(size) : 0));
        if (request) answer = master::encodeResult(service.run(*request));
    } catch (...) {
        answer.clear();  // no answer: the page plays its fallback move
    }
    emscripten_worker_respond(answer.data(), static_cast<int>(answer.size()));
}
