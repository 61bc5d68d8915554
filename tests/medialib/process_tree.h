#pragma once

#include <sys/types.h>

#include <utility>
#include <vector>

// The processes below root (not root itself), found by their parents in /proc, with their
// depth (1 for root's children): a test's library worker and the worker's children.
std::vector<std::pair<pid_t, int>> descendants(pid_t root);
