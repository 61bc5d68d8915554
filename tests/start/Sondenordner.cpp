/*
 * Builds a uniquely named temporary folder and copies the probe into it, so that a library placed
 * beside it is found through the probe's run path.
 */
#include "Sondenordner.h"

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

Sondenordner::Sondenordner(const std::string& variante) {
    std::string vorlage = (fs::temp_directory_path() / "spurlupe-sonde-XXXXXX").string();
    if (mkdtemp(vorlage.data()) == nullptr)
        throw std::runtime_error("mkdtemp");
    ordner_ = vorlage;
    fs::copy_file(SONDE_PFAD, ordner_ / "Sonde");
    if (!variante.empty())
        fs::copy_file(fs::path(FAKES_ORDNER) / variante / "MediaInfo.so", ordner_ / "MediaInfo.so");
}

Sondenordner::~Sondenordner() {
    std::error_code egal;
    // With the error_code, a failed removal does not throw out of the destructor.
    fs::remove_all(ordner_, egal);
}
