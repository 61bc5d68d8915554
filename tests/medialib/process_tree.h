#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// One process as /proc/PID/stat tells it.
struct Process {
    pid_t pid = 0;
    pid_t parent = 0;
    char state = '?'; // 'Z' for one that has ended and not been reaped
    std::string name; // the command name, as the kernel cuts it
};

// Every process the system shows now.
std::vector<Process> processes();

// The processes below root (not root itself), found by their parents in /proc, with their
// depth (1 for root's children): a test's library worker and the worker's children.
std::vector<std::pair<pid_t, int>> descendants(pid_t root);
