#include "tools/TextTable.h"

#include "platform/base/EscapedText.h"
#include "tools/DisplayWidth.h"

#include <algorithm>
#include <cassert>
#include <clocale>
#include <cstdint>
#include <limits>
#include <locale.h>
#include <utility>

namespace {

// The user's LC_CTYPE locale for the time of one table, on this thread only
// (uselocale), so that nothing else in the process changes its character
// rules. Empty when the environment names no locale the system has.
class UserCharacterLocale {
public:
    UserCharacterLocale() : m_locale(::newlocale(LC_CTYPE_MASK, "", locale_t{}))
    {
        if (m_locale != locale_t{})
            m_previous = ::uselocale(m_locale);
    }
    UserCharacterLocale(const UserCharacterLocale&) = delete;
    UserCharacterLocale& operator=(const UserCharacterLocale&) = delete;
    ~UserCharacterLocale()
    {
        if (m_locale != locale_t{}) {
            ::uselocale(m_previous);
            ::freelocale(m_locale);
        }
    }

private:
    locale_t m_locale;
    locale_t m_previous{};
};

// A cell's width as the table keeps it: no column is ever wider than this.
std::uint32_t widthOf(std::string_view text)
{
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(DisplayWidth::columns(text), std::numeric_limits<std::uint32_t>::max()));
}

// The mark of a cut cell: one column.
constexpr std::string_view kEllipsis = "…";

// What a cut cell shows before the ellipsis in limit columns.
std::string_view cutToFit(std::string_view text, std::size_t limit)
{
    const std::size_t bytes = DisplayWidth::prefixFitting(text, limit - 1);
    return text.substr(0, escapeBoundary(text, bytes));
}

}  // namespace

void TextTable::reserve(std::size_t rows, std::size_t bytes)
{
    m_ends.reserve(rows * m_columns.size());
    m_text.reserve(rows * bytes);
}

void TextTable::addRow(std::initializer_list<std::string_view> cells)
{
    assert(cells.size() == m_columns.size() && "one cell per column");
    for (std::string_view text : cells) {
        m_text += text;
        m_ends.push_back(m_text.size());
    }
}

std::string_view TextTable::cell(std::size_t index) const noexcept
{
    const std::size_t start = index == 0 ? 0 : m_ends[index - 1];
    return std::string_view(m_text).substr(start, m_ends[index] - start);
}

void TextTable::printAligned(std::ostream& out) const
{
    const UserCharacterLocale locale;
    const std::size_t columns = m_columns.size();
    std::vector<std::uint32_t> headingWidths(columns);
    std::vector<std::size_t> widths(columns);
    for (std::size_t c = 0; c < columns; ++c)
        widths[c] = headingWidths[c] = widthOf(m_columns[c].heading);
    // Cells come in whole rows (addRow): without columns there are none.
    std::vector<std::uint32_t> cellWidths(m_ends.size());
    std::vector<bool> cut(m_ends.size());
    for (std::size_t i = 0; i < m_ends.size(); ++i) {
        const std::size_t c = i % columns;  // NOLINT(clang-analyzer-core.DivideZero)
        const std::size_t limit = m_columns[c].maxWidth;
        cellWidths[i] = widthOf(cell(i));
        if (limit != 0 && cellWidths[i] > limit) {
            cut[i] = true;
            cellWidths[i] = widthOf(cutToFit(cell(i), limit)) + 1;
        }
        widths[c] = std::max<std::size_t>(widths[c], cellWidths[i]);
    }

    // Each line is put together whole and written in one call.
    std::string line;
    auto printRow = [&](auto textAt, const std::uint32_t* widthAt) {
        line.clear();
        std::size_t owed = 0;  // blanks still to print before the next text
        for (std::size_t c = 0; c < columns; ++c) {
            const auto [text, ellipsis] = textAt(c);
            const std::size_t fill = widths[c] - widthAt[c];
            if (c > 0)
                owed += 2;
            if (m_columns[c].align == Align::Right)
                owed += fill;
            if (!text.empty() || ellipsis) {
                line.append(owed, ' ');
                line += text;
                if (ellipsis)
                    line += kEllipsis;
                owed = 0;
            }
            if (m_columns[c].align == Align::Left)
                owed += fill;
        }
        line += '\n';
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    };
    printRow([&](std::size_t c) { return std::pair(m_columns[c].heading, false); }, headingWidths.data());
    for (std::size_t first = 0; first < m_ends.size(); first += columns) {
        printRow(
            [&](std::size_t c) {
                const std::size_t i = first + c;
                return cut[i] ? std::pair(cutToFit(cell(i), m_columns[c].maxWidth), true) : std::pair(cell(i), false);
            },
            cellWidths.data() + first);
    }
}

void TextTable::printTabSeparated(std::ostream& out) const
{
    const std::size_t columns = m_columns.size();
    std::string line;
    for (std::size_t c = 0; c < columns; ++c)
        (line += c > 0 ? "\t" : "") += m_columns[c].heading;
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    for (std::size_t first = 0; first < m_ends.size(); first += columns) {
        line.clear();
        for (std::size_t c = 0; c < columns; ++c)
            (line += cell(first + c)) += c + 1 < columns ? '\t' : '\n';
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
}
