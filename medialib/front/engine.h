#pragma once

#include "engine_interface.h"

namespace medialib {

// The analysis engine. MediaInfo.so loads spurlupe-engine.so from its own folder on the first
// call (any thread; concurrent first calls wait for one load) and keeps it for the life of the
// process. When it cannot be loaded, a stand-in answers every file as one that is not media
// (its size only) from then on, and SPURLUPE_ENGINE_ERRORS=1 in the environment prints why on
// standard error. Programs that link the engine's code in directly get it without loading.
const EngineInterface& engine();

} // namespace medialib
