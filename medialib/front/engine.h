#pragma once

#include "engine_interface.h"

namespace medialib {

// The analysis engine. MediaInfo.so starts its worker process (spurlupe-worker, from its own
// folder) on the first call, which loads spurlupe-engine.so from the same folder and runs each
// analysis in a child of its own (any thread; concurrent first calls wait for one start). When
// the engine cannot be loaded, the file is answered as one that is not media (its size only),
// the next call tries again, and SPURLUPE_ENGINE_ERRORS=1 in the environment prints why on standard
// error. Programs that link the engine's code in directly (tests, the fuzzer) run it in their own
// process.
const EngineInterface& engine();

// Starts the worker process in the background, if it is not running, and returns at once: the
// first call of engine() then finds it loaded or loading. False when it cannot be started.
bool start_engine();

} // namespace medialib
