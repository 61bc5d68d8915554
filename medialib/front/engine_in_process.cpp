// engine() for programs that link the engine's code in (the unit tests, the fuzzer): nothing
// to load.
#include "engine.h"

namespace medialib {

const EngineInterface& engine() {
    return *spurlupe_engine_interface();
}

bool start_engine() {
    return true;
}

} // namespace medialib
