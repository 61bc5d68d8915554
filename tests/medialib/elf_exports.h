#pragma once

#include <set>
#include <string>

// The names of the functions a shared object defines and exports, read from its dynamic
// symbol table, so a test sees exactly what the dynamic loader offers.
std::set<std::string> exported_functions(const std::string& path);
