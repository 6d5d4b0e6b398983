#pragma once
// One input of the NRBF reader fuzz target, shared with the corpus replay test: the generic reader,
// then each of the readers of the files the game saves.
#include <cstddef>
#include <cstdint>

int fuzzNrbfOne(const uint8_t* data, size_t size);
