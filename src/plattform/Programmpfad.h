#pragma once

#include <string>

namespace Plattform {

// Full path of the running program file.
std::string EigenerPfad();

// The folder part of a path, without a trailing separator except at the root ("/").
std::string OrdnerVon(const std::string& pfad);

// The part after the last separator.
std::string NameVon(const std::string& pfad);

} // namespace Plattform
