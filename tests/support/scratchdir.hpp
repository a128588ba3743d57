#pragma once

#include <filesystem>
#include <string>

// A fresh temporary directory, removed with everything in it at the end.
class scratchdir {
  public:
    scratchdir();
    ~scratchdir();
    scratchdir(const scratchdir&) = delete;
    scratchdir& operator=(const scratchdir&) = delete;

    const std::filesystem::path& path() const { return root; }
    // Writes `content` to `name` below the directory, creating folders.
    std::filesystem::path write(const std::string& name, const std::string& content) const;
    std::filesystem::path makedir(const std::string& name) const;

  private:
    std::filesystem::path root;
};

std::string readfile(const std::filesystem::path& path);
