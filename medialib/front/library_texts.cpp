/*
 * Builds the texts that describe the library, taking the libavformat version from header macros
 * and the decoder list from the engine. The version and capacities texts never call engine(), so
 * asking for them starts no worker. Each of the public functions returns a reference to a string
 * that outlives the call, which the exports rely on when they pass on its c_str().
 */
#include "library_texts.h"

#include "engine.h"

// Only the version macros: this side of the library links nothing of FFmpeg.
extern "C" {
#include <libavformat/version.h>
}

namespace medialib {

namespace {

// The engine is built in the same build, against the same headers.
std::string libavformat_version() {
    // The macros are numbers fixed at compile time; 60, 16 and 100 would give "60.16.100".
    return std::to_string(LIBAVFORMAT_VERSION_MAJOR) + "." +
           std::to_string(LIBAVFORMAT_VERSION_MINOR) + "." +
           std::to_string(LIBAVFORMAT_VERSION_MICRO);
}

// The generation goes in right after the "v", so both version texts differ in that number alone.
std::string version_text(const char* generation) {
    return std::string("Spurlupe-Medienbibliothek v") + generation + " (libavformat " +
           libavformat_version() + ")";
}

} // namespace

const std::string& version_text_0_4() {
    // A local static is built by the first caller while other threads wait. If building it throws,
    // the next call tries again.
    static const std::string text = version_text("0.4.0.1");
    return text;
}

const std::string& version_text_0_6() {
    static const std::string text = version_text("0.6.0.0");
    return text;
}

const std::string& codecs_text() {
    // No copy is kept here. With the worker, the engine side stores the first answer it gets, an
    // empty one included, and returns that from then on.
    return engine().decoder_list();
}

const std::string& capacities_text() {
    // The version is inserted while the text is built, so this cannot be a plain literal.
    static const std::string text =
        "Containers: every format libavformat " + libavformat_version() +
        " reads; RIFF files of other forms by name and size\n"
        "Stream kinds: 0 General, 1 Video, 2 Audio\n"
        "Parameters: see Info_Parameters\n"
        "Play-time script: a file holding one line DirectShowSource(\"PATH\") answers the play "
        "time of PATH measured over all its packets\n"
        "Texts: UTF-8 (0.4 generation and MediaInfoA_*), UTF-16 (0.5 generation)\n";
    return text;
}

} // namespace medialib
