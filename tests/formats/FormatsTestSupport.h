/*
 * Loads fixture files and turns entries and error lists into text, so that a failed comparison
 * prints values a person can read. The functions are inline because several test files include
 * them.
 */
#pragma once
// Helpers of the format tests: fixture files and entry comparison.

#include "formats/ChannelFile.h"
#include "formats/FieldMeaning.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string readFixture(const std::string& name)
{
    // Binary mode keeps CR LF and other bytes as they are in the file. A file that cannot be
    // opened gives an empty string and no failure here.
    std::ifstream in(std::string(QUORVEL_FORMATS_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every record field, the name as text, for messages that show a difference.
inline std::string describeEntry(const TunProgDataTag& e)
{
    std::ostringstream out;
    out << e.nChannel << " '" << e.strName.view() << "' f=" << e.dwFrequency << " std=" << e.dwStandard
        << " x=" << e.dwExtraInfo << " prog=" << e.wProgNr << " ts=" << e.wTSID << " nw=" << e.wNWID
        << " sid=" << e.wServiceID << " mod=" << int(e.byModulation) << " fec=" << int(e.byFEC)
        << " sr=" << e.dwSymbolrate << " 22k=" << e.b22kHz << " v=" << e.bVerticalPos << " type=" << int(e.byProgType)
        << " pids=" << e.wVideoPID << '/' << e.wAudioPID << '/' << e.wPMTPID << '/' << e.wTxtPID << '/'
        << e.wSubtitlingPID << '/' << e.wDataPID << " ip=" << int(e.byIPFilter) << " r=" << e.dwReserved1 << '/'
        << e.dwReserved2;
    return out.str();
}

inline void expectSameEntries(const std::vector<TunProgDataTag>& a, const std::vector<TunProgDataTag>& b)
{
    // A failed assertion leaves only this function, and the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(describeEntry(a[i]), describeEntry(b[i])) << "entry " << i;
}

// One "line: message" row for each error, each with its line break, such as "15: unknown key
// FAVOURITE"; no errors give an empty string. The fixture table relies on this exact layout.
inline std::string errorsText(const std::vector<ChannelFileError>& errors)
{
    std::string text;
    for (const ChannelFileError& error : errors)
        text += std::to_string(error.line) + ": " + error.message + "\n";
    return text;
}
