#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// Whether this process holds `path` open: what a connection really opened, whatever its settings say.
inline bool HoldsOpen(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path wanted = fs::canonical(path, error);
    if (error) {
        return false;
    }
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        if (fs::read_symlink(entry.path(), unreadable) == wanted) {
            return true;
        }
    }
    return false;
}
