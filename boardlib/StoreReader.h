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
    // The list of the text taken so far (no piece: the empty list), or
    // std::nullopt when it was malformed. Called once, after the last take.
    std::optional<ProgramList> finish();

private:
    enum class Stage { Header, Lines, Malformed };

    // Reads one line starting at p, which ends in "\n" somewhere after p, and
    // moves p past it.
    bool readLine(const char*& p);
    bool refuse() noexcept;

    Stage m_stage = Stage::Header;
    ProgramList m_list;
    std::string m_name;  // an escaped name, unescaped; reused for every line
};
