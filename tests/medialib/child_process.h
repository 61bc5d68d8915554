#pragma once

#include <string>
#include <utility>
#include <vector>

// Runs a program in a fresh process to its end: a library, once loaded, stays loaded for the
// life of a process, and the dynamic loader reads its search path only when a process starts.
struct ChildResult {
    int status = -1; // exit code, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

struct ChildSetting {
    std::string folder;                                           // working folder; "" keeps ours
    std::vector<std::pair<std::string, std::string>> environment; // set on top of ours
};

ChildResult run_child(const std::vector<std::string>& arguments, const ChildSetting& setting = {});

// The value of the first "key=value" line for key in a child's output; "<none>" without one.
std::string value_of(const std::string& output, const std::string& key);
// Every value of the "key=value" lines for key, in order.
std::vector<std::string> values_of(const std::string& output, const std::string& key);
