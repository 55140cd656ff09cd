#pragma once
// The warnings `quorvel-store check` gives about a list that is well formed
// but probably wrong. Each concerns one entry (the later one, for a pair):
//   - the same (NW-ID, TS-ID, Service-ID) as an earlier entry; triples whose
//     NW-ID and TS-ID are both 0 are left out, since they identify nothing
//     (zap files carry neither);
//   - a PID above 8191, the largest a transport stream has;
//   - one PID in two roles of the entry (Video-PID and Audio-PID, say);
//   - on a satellite system, 22 kHz off at 11700 MHz or more (the universal
//     LNB's high band), or on below it;
//   - a code without a meaning in Standard, Modulation, FEC outer/inner or
//     Prog-Type.

#include "record/TunProgDataTag.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

struct EntryWarning {
    std::size_t index = 0;  // into the entries checked
    std::string message;    // "channel 7: Video-PID 9000 is above 8191 ..."
};

// The warnings for entries, by entry, in the order above within each.
std::vector<EntryWarning> checkEntries(std::span<const TunProgDataTag> entries);

// The errors of a store's entries: names that no export can write because
// import would refuse the file (findNameProblem: invalid UTF-8, a control
// byte, a line break, too long), one per entry, in the same shape.
std::vector<EntryWarning> checkNames(std::span<const TunProgDataTag> entries);
