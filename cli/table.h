#pragma once

#include <string>
#include <vector>

namespace brenvola {

// Plain-text columns aligned on the characters shown, not on bytes.
class Table {
public:
    explicit Table(std::vector<std::string> header);
    void Add(std::vector<std::string> row);
    std::string Text() const;

private:
    std::vector<std::vector<std::string>> rows_;
};

} // namespace brenvola
