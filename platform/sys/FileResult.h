#pragma once
// The result of a file operation of platform/sys: a value (nothing for
// FileResult<>) or the FileError that stopped it. No exceptions: the caller
// checks ok() (or the result as a bool) before value() or error().
//
//     FileResult<RegularFile::Opened> opened = RegularFile::open(path, ...);
//     if (!opened)
//         return report(opened.error());
//     use(opened.value().fd);

#include "platform/sys/FileError.h"

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

template <typename T = void>
class [[nodiscard]] FileResult {
public:
    FileResult(T value) noexcept(std::is_nothrow_move_constructible_v<T>)
        : m_state(std::in_place_index<0>, std::move(value))
    {}
    FileResult(FileError error) noexcept : m_state(std::in_place_index<1>, error) {}

    bool ok() const noexcept { return m_state.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    // Only when ok().
    T& value() & noexcept
    {
        assert(ok() && "FileResult: value() of a failure");
        return *std::get_if<0>(&m_state);
    }
    const T& value() const& noexcept
    {
        assert(ok() && "FileResult: value() of a failure");
        return *std::get_if<0>(&m_state);
    }
    // Only when !ok().
    const FileError& error() const noexcept
    {
        assert(!ok() && "FileResult: error() of a success");
        return *std::get_if<1>(&m_state);
    }

private:
    std::variant<T, FileError> m_state;
};

template <>
class [[nodiscard]] FileResult<void> {
public:
    // Done.
    FileResult() noexcept = default;
    FileResult(FileError error) noexcept : m_error(error) {}

    bool ok() const noexcept { return !m_error.has_value(); }
    explicit operator bool() const noexcept { return ok(); }

    // Only when !ok().
    const FileError& error() const noexcept
    {
        assert(!ok() && "FileResult: error() of a success");
        return *m_error;
    }

private:
    std::optional<FileError> m_error;
};
