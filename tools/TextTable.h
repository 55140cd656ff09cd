#pragma once
// Rows of text cells printed either aligned in columns (for people) or as
// tab-separated values (for scripts). Cells must not hold tabs or line
// breaks; EntryText escapes names before they get here.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

enum class Align { Left, Right };

class TextTable {
public:
    struct Column {
        std::string_view heading;
        Align align = Align::Left;
    };

    explicit TextTable(std::vector<Column> columns) : m_columns(std::move(columns)) {}

    // Reserves room for rows; optional.
    void reserve(std::size_t rows) { m_cells.reserve(rows * m_columns.size()); }
    // Adds one row; cells must hold one text per column.
    void addRow(std::vector<std::string> cells);

    // The headings, then every row, columns two spaces apart, each as wide as
    // its widest text (in terminal columns as the user's locale counts them:
    // two for a wide character, none for a combining mark); no trailing blanks.
    void printAligned(std::ostream& out) const;
    // The headings, then every row, cells separated by one tab.
    void printTabSeparated(std::ostream& out) const;

private:
    std::vector<Column> m_columns;
    std::vector<std::string> m_cells;  // row after row
};
