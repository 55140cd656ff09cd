#include "tools/TextTable.h"

#include <algorithm>
#include <cassert>

namespace {

// Characters, not bytes: continuation bytes of UTF-8 take no column.
std::size_t displayWidth(std::string_view text)
{
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void pad(std::ostream& out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out.put(' ');
}

}  // namespace

void TextTable::addRow(std::vector<std::string> cells)
{
    assert(cells.size() == m_columns.size() && "one cell per column");
    for (std::string& cell : cells)
        m_cells.push_back(std::move(cell));
}

void TextTable::printAligned(std::ostream& out) const
{
    const std::size_t columns = m_columns.size();
    std::vector<std::size_t> widths(columns);
    for (std::size_t c = 0; c < columns; ++c)
        widths[c] = displayWidth(m_columns[c].heading);
    // Cells come in whole rows (addRow): without columns there are none.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        widths[i % columns]
            = std::max(widths[i % columns], displayWidth(m_cells[i]));  // NOLINT(clang-analyzer-core.DivideZero)

    auto printRow = [&](auto cellAt) {
        std::size_t owed = 0;  // blanks still to print before the next text
        for (std::size_t c = 0; c < columns; ++c) {
            std::string_view cell = cellAt(c);
            std::size_t fill = widths[c] - displayWidth(cell);
            if (c > 0)
                owed += 2;
            if (m_columns[c].align == Align::Right)
                owed += fill;
            if (!cell.empty()) {
                pad(out, owed);
                out << cell;
                owed = 0;
            }
            if (m_columns[c].align == Align::Left)
                owed += fill;
        }
        out << '\n';
    };
    printRow([&](std::size_t c) { return m_columns[c].heading; });
    for (std::size_t row = 0; row * columns < m_cells.size(); ++row)
        printRow([&](std::size_t c) -> std::string_view { return m_cells[row * columns + c]; });
}

void TextTable::printTabSeparated(std::ostream& out) const
{
    const std::size_t columns = m_columns.size();
    for (std::size_t c = 0; c < columns; ++c)
        out << (c > 0 ? "\t" : "") << m_columns[c].heading;
    out << '\n';
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        out << m_cells[i] << (i % columns == columns - 1 ? '\n' : '\t');
}
