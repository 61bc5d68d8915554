#include "process_tree.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

std::vector<std::pair<pid_t, int>> descendants(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t name_end = line.rfind(')');
        if (name_end == std::string::npos)
            continue;
        std::istringstream rest(line.substr(name_end + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        children.emplace(parent, std::stoi(name));
    }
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
