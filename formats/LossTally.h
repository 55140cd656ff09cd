#pragma once
// Counts, per kind of lost information, how many entries lost it, in the
// order the kinds first appeared. A reader or writer notes each kind at most
// once per entry (beginEntry starts the next one).

#include "formats/ChannelFile.h"

#include <string>
#include <string_view>
#include <vector>

class LossTally {
public:
    void beginEntry() { ++m_entry; }
    // Notes that the current entry lost `what`; a second note of the same
    // kind for the same entry counts nothing.
    void note(std::string_view what);
    std::vector<ChannelLoss> take();

private:
    struct Kind {
        ChannelLoss loss;
        std::size_t lastEntry = 0;
    };
    std::vector<Kind> m_kinds;
    std::size_t m_entry = 0;
};
