#pragma once
// CString: the class library's reference-counted string, UTF-8 text.
//
// A CString is exactly one 32-bit handle into the process's string table, so
// that a record holding one keeps its fixed layout on a 64-bit build. Copies
// share the text (reference counting); the first write to a shared string
// copies it (copy-on-write); assigning text to a string that holds the only
// reference to its text writes over it in place, keeping its handle and, where
// it is large enough, its buffer. Handle 0 is the one shared empty string, which
// is never freed. The table is not thread-safe: strings live on the one
// thread that the editor, the tools and the board library run on.

#include "platform/base/WinTypes.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() noexcept = default;
    CString(const char* text);       // NOLINT(google-explicit-constructor): class-library idiom
    CString(std::string_view text);  // NOLINT(google-explicit-constructor)
    CString(const CString& other) noexcept;
    CString(CString&& other) noexcept;
    ~CString();

    CString& operator=(const CString& other) noexcept;
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* text);
    CString& operator=(std::string_view text);

    // The text stays valid until this string is next modified or destroyed.
    operator LPCTSTR() const noexcept { return GetString(); }  // NOLINT(google-explicit-constructor)
    LPCTSTR GetString() const noexcept;
    std::string_view view() const noexcept;

    int GetLength() const noexcept { return static_cast<int>(view().size()); }
    bool IsEmpty() const noexcept { return m_handle == 0; }
    void Empty() noexcept;

    // printf-style formatting into this string.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, std::va_list args);

    CString& operator+=(std::string_view text);

    friend bool operator==(const CString& a, const CString& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const CString& a, const char* b) noexcept { return a.view() == std::string_view(b); }

    // For tests and diagnostics: the raw handle (0 for the shared empty string).
    std::uint32_t handle() const noexcept { return m_handle; }

private:
    void assign(std::string_view text);

    std::uint32_t m_handle = 0;
};

static_assert(sizeof(CString) == 4, "CString must stay one 32-bit handle wide");
