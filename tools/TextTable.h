#pragma once
// Rows of text cells printed either aligned in columns (for people) or as
// tab-separated values (for scripts). Cells must not hold tabs or line
// breaks; EntryText escapes names before they get here.

#include <cstddef>
#include <initializer_list>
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
        // The most terminal columns a cell shows when aligned (0: no
        // limit, at least 2 otherwise); see printAligned.
        std::size_t maxWidth = 0;
    };

    explicit TextTable(std::vector<Column> columns) : m_columns(std::move(columns)) {}

    // Reserves room for rows of about `bytes` bytes of text each; optional.
    void reserve(std::size_t rows, std::size_t bytes);
    // Adds one row; cells must hold one text per column. The texts are
    // copied, all of them into one buffer.
    void addRow(std::initializer_list<std::string_view> cells);

    // The headings, then every row, columns two spaces apart, each as wide as
    // its widest text (in terminal columns as the user's locale counts them,
    // see DisplayWidth); no trailing blanks. Each cell's width is counted
    // once. A cell wider than its column's maxWidth is cut to whole
    // characters, and never inside an escape of escapedText, with "…" after
    // them, in at most maxWidth columns.
    void printAligned(std::ostream& out) const;
    // The headings, then every row, cells separated by one tab, whole.
    void printTabSeparated(std::ostream& out) const;

private:
    std::string_view cell(std::size_t index) const noexcept;

    std::vector<Column> m_columns;
    std::string m_text;               // every cell's text, row after row
    std::vector<std::size_t> m_ends;  // where each cell ends in m_text
};
