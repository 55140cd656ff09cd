#pragma once
// Realistic entries for the benchmarks and the comparison, the same for a
// channel number every time: a name of 5 to 30 characters of UTF-8 (Latin
// with accents, Greek, Cyrillic, some CJK, as satellite lists have them) and
// fields in the ranges a DVB-S list uses.

#include "record/TunProgDataTag.h"

#include <string>

class BenchRecords {
public:
    static std::string name(int channel);
    static TunProgDataTag record(int channel);
    // One entry in the dvbv5 channel file format of the Linux DVB tools,
    // with the same information as record(channel) (its blank line included).
    static std::string dvbv5Entry(int channel);
};
