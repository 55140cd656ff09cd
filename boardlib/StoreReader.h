#pragma once
// Reads a store's text (see StoreFormat) into a new list as the pieces come,
// with every rule of StoreFormat enforced: the first fault makes the whole
// text malformed and stops the reading.
//
// Each line is scanned once: numbers are converted digit by digit as they are
// met, and a name without escapes goes from the piece into the list with one
// copy. Entries in ascending channel order are appended at the list's end.

#include "boardlib/ProgramList.h"
#include "boardlib/StoreFile.h"

#include <optional>
#include <string>
#include <string_view>

class StoreReader final : public StoreFile::Sink {
public:
    // False once the text is malformed. Throws std::bad_alloc.
    bool take(std::string_view piece) override;
    void expect(std::size_t bytes) override;
    // The list of the text taken so far (no piece: the empty list), or
    // std::nullopt when it was malformed. Called once, after the last take.
    std::optional<ProgramList> finish();

    // Where a malformed text's first fault lies: its line (1 the header) and
    // a short reason ("field Frequency: '12x' is not a number from 0 to
    // 4294967295"); 0 and "" while the text is not malformed.
    std::size_t faultLine() const noexcept { return m_faultLine; }
    const std::string& faultReason() const noexcept { return m_faultReason; }

private:
    enum class Stage { Header, Lines, Malformed };

    // Reads one line starting at p, which ends in "\n" somewhere after p, and
    // moves p past it.
    bool readLine(const char*& p);
    bool refuse() noexcept;
    // refuse(), noting the fault at line m_line.
    bool refuse(std::string reason);

    Stage m_stage = Stage::Header;
    ProgramList m_list;
    std::string m_name;      // an escaped name, unescaped; reused for every line
    std::size_t m_line = 0;  // the line read last
    std::size_t m_faultLine = 0;
    std::string m_faultReason;
};
