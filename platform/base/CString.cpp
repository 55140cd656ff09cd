#include "platform/base/CString.h"

#include "platform/base/StringTable.h"

#include <cstdio>
#include <vector>

namespace {
StringTable& table()
{
    return StringTable::instance();
}
}  // namespace

CString::CString(const char* text) : CString(std::string_view(text ? text : "")) {}

CString::CString(std::string_view text) : m_handle(table().create(text)) {}

CString::CString(const CString& other) noexcept : m_handle(other.m_handle)
{
    table().addRef(m_handle);
}

CString::CString(CString&& other) noexcept : m_handle(other.m_handle)
{
    other.m_handle = 0;
}

CString::~CString()
{
    table().release(m_handle);
}

CString& CString::operator=(const CString& other) noexcept
{
    StringTable& strings = table();
    strings.addRef(other.m_handle);  // first, so self-assignment is safe
    strings.release(m_handle);
    m_handle = other.m_handle;
    return *this;
}

CString& CString::operator=(CString&& other) noexcept
{
    if (this != &other) {
        table().release(m_handle);
        m_handle = other.m_handle;
        other.m_handle = 0;
    }
    return *this;
}

CString& CString::operator=(const char* text)
{
    assign(text ? text : "");
    return *this;
}

CString& CString::operator=(std::string_view text)
{
    assign(text);
    return *this;
}

LPCTSTR CString::GetString() const noexcept
{
    return table().cString(m_handle);
}

std::string_view CString::view() const noexcept
{
    return table().view(m_handle);
}

void CString::Empty() noexcept
{
    table().release(m_handle);
    m_handle = 0;
}

void CString::assign(std::string_view text)
{
    if (text.empty()) {
        Empty();
        return;
    }
    StringTable& strings = table();
    if (m_handle != 0 && strings.refCount(m_handle) == 1) {
        // The only reference: write over its text in place, keeping its buffer
        // when that is large enough (no allocation); text may lie inside it.
        strings.assign(m_handle, text);
        return;
    }
    // Shared (copy-on-write) or empty: a new slot. text may point into this
    // string's own slot, so the new slot is built before the old is released.
    const std::uint32_t fresh = strings.create(text);
    strings.release(m_handle);
    m_handle = fresh;
}

void CString::Format(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, std::va_list args)
{
    std::va_list probe;
    va_copy(probe, args);
    const int needed = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (needed <= 0) {
        Empty();
        return;
    }
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    assign(std::string_view(buffer.data(), static_cast<std::size_t>(needed)));
}

CString& CString::operator+=(std::string_view text)
{
    if (text.empty())
        return *this;
    if (m_handle == 0) {
        assign(text);
        return *this;
    }
    // text may lie in this string: a copy-on-write leaves the old text with
    // its other references, and the table's append copes with its own text.
    StringTable& strings = table();
    m_handle = strings.makeUnique(m_handle);
    strings.append(m_handle, text);
    return *this;
}
