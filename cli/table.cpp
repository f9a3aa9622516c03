/*
 * Gathers rows of cells and lays them out as lines of text. The header is simply the first row, so
 * Text measures it with the others: a first pass finds the widest cell of each column, a second
 * pads to it.
 */
#include "cli/table.h"

#include <algorithm>

namespace brenvola {

namespace {

// Characters, not bytes: UTF-8 continuation bytes take no column.
std::size_t Columns(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

Table::Table(std::vector<std::string> header) {
    rows_.push_back(std::move(header));
}

void Table::Add(std::vector<std::string> row) {
    rows_.push_back(std::move(row));
}

std::string Table::Text() const {
    std::vector<std::size_t> widths;
    for (const auto& row : rows_) {
        // Rows may differ in length: the list of widths grows to the longest row, and a new column
        // starts at 0.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], Columns(row[i]));
        }
    }
    std::string text;
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size()) {
                // The width is at least this cell's own, so the unsigned subtraction cannot wrap;
                // the last cell gets no trailing blanks.
                line.append(widths[i] - Columns(row[i]) + 2, ' ');
            }
        }
        text += line + "\n";
    }
    return text;
}

} // namespace brenvola
