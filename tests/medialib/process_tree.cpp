/*
 * Reads the parent of each process from /proc and follows these links downwards from a given root.
 * The list is a snapshot: processes may start or end while it is taken, so a caller waiting for a
 * certain state has to ask again.
 */
#include "process_tree.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

std::vector<Process> processes() {
    std::vector<Process> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process may end after its folder was listed. The line then stays empty, no parentheses
        // are found and the entry is skipped.
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (name) state ppid ...; the name may hold spaces and parentheses itself.
        const std::size_t name_start = line.find('(');
        // The last parenthesis ends the name: "7 (a) b) S 1" gives the name "a) b", and the rest
        // starts two characters on, at "S 1".
        const std::size_t name_end = line.rfind(')');
        if (name_start == std::string::npos || name_end == std::string::npos ||
            name_end < name_start)
            continue;
        Process process;
        process.pid = std::stoi(pid);
        process.name = line.substr(name_start + 1, name_end - name_start - 1);
        std::istringstream rest(line.substr(name_end + 2));
        rest >> process.state >> process.parent;
        found.push_back(std::move(process));
    }
    return found;
}

// The root itself is not in the result; its children have depth 1, grandchildren 2.
std::vector<std::pair<pid_t, int>> descendants(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (const Process& process : processes())
        children.emplace(process.parent, process.pid);
    std::vector<std::pair<pid_t, int>> found;
    std::vector<std::pair<pid_t, int>> open = {{root, 0}};
    while (!open.empty()) {
        const auto [next, depth] = open.back();
        open.pop_back();
        auto [first, last] = children.equal_range(next);
        for (auto child = first; child != last; ++child) {
            found.emplace_back(child->second, depth + 1);
            open.emplace_back(child->second, depth + 1);
        }
    }
    return found;
}
