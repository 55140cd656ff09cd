#include "tools/TextTable.h"

#include <algorithm>
#include <cassert>
#include <clocale>
#include <cwchar>
#include <locale.h>
#include <wchar.h>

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

// The columns a terminal gives text, as its locale counts them: a wide
// (East Asian) character takes two, a combining mark none. Where the locale
// cannot read the text (it is not a UTF-8 locale) or knows no width for a
// character, each character takes one column.
std::size_t displayWidth(std::string_view text)
{
    std::size_t columns = 0;
    std::mbstate_t state{};
    while (!text.empty()) {
        wchar_t character = 0;
        const std::size_t length = std::mbrtowc(&character, text.data(), text.size(), &state);
        if (length == 0 || length > text.size()) {
            // Not a character of this locale: one column for each UTF-8 lead byte.
            state = std::mbstate_t{};
            columns += (static_cast<unsigned char>(text.front()) & 0xC0) != 0x80 ? 1 : 0;
            text.remove_prefix(1);
            continue;
        }
        const int width = ::wcwidth(character);
        columns += width < 0 ? 1 : static_cast<std::size_t>(width);
        text.remove_prefix(length);
    }
    return columns;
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
    const UserCharacterLocale locale;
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
