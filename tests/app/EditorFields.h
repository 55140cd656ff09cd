/*
 * Describes the dialog's form as one table, so that tests can loop over the fields instead of
 * naming each. A row ties a control id to a function that reads the matching dialog member as
 * text, which lets a test compare what the control shows with what the dialog holds. The kind says
 * which values fit, and distinctValue() uses it together with the row's index to make test input.
 * Reordering rows therefore changes the generated values.
 */
#pragma once
// The editor's 24 form fields in the order the dialog exchanges them (the
// declaration order of its members), each with its control, its width and
// its member read back as text.

#include "app/EditorDlg.h"
#include "res/resource.h"

#include <array>
#include <string>

// The numeric kinds carry sign and width, which bound the values a test may type; an Unsigned8
// field, for example, ends at 255.
enum class FieldKind { Check, Signed32, Unsigned32, Unsigned16, Unsigned8, Text };

struct FormField {
    const char* name;
    int id;
    FieldKind kind;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    std::string (*member)(const CEditorDlg&);
};

// clang-format off
inline std::string memberText(int value) { return std::to_string(value); }
inline std::string memberText(UINT value) { return std::to_string(value); }
// Widened first, so the byte is printed as a number and not as a character: 65 gives "65", not
// "A".
inline std::string memberText(BYTE value) { return std::to_string(unsigned{value}); }
// Copies the characters, so the result does not depend on the dialog's string staying alive or
// unchanged.
inline std::string memberText(const CString& value) { return std::string(value.view()); }

using EditorRef = const CEditorDlg&;

// The size is written out: a 25th row would not compile, while a missing row would leave a last
// entry with null name and member, which a loop over the table would then use.
inline const std::array<FormField, 24> kFormFields = {{
    {"22 kHz", IDC_22KHZ, FieldKind::Check, [](EditorRef d) { return memberText(d.m_b22kHz); }},
    {"Audio-PID", IDC_AUDIOPID, FieldKind::Unsigned16, [](EditorRef d) { return memberText(d.m_nAudioPID); }},
    {"Data-PID", IDC_DATAPID, FieldKind::Unsigned16, [](EditorRef d) { return memberText(d.m_nDataPID); }},
    {"Extra-Info", IDC_EXTRAINFO, FieldKind::Unsigned32, [](EditorRef d) { return memberText(d.m_dwExtraInfo); }},
    {"FEC", IDC_FEC, FieldKind::Unsigned8, [](EditorRef d) { return memberText(d.m_byFEC); }},
    {"Frequency", IDC_FREQUENCY, FieldKind::Unsigned32, [](EditorRef d) { return memberText(d.m_dwFrequency); }},
    {"IP-Filter", IDC_IPFILTER, FieldKind::Unsigned8, [](EditorRef d) { return memberText(d.m_byIPFilter); }},
    {"Modulation", IDC_MODULATION, FieldKind::Unsigned8, [](EditorRef d) { return memberText(d.m_byModulation); }},
    {"Name", IDC_NAME, FieldKind::Text, [](EditorRef d) { return memberText(d.m_strName); }},
    {"NW-ID", IDC_NWID, FieldKind::Unsigned16, [](EditorRef d) { return memberText(d.m_nNWID); }},
    {"PMT-PID", IDC_PMTPID, FieldKind::Unsigned16, [](EditorRef d) { return memberText(d.m_nPMTPID); }},
    {"Prog-Nr", IDC_PROGNR, FieldKind::Unsigned16, [](EditorRef d) { return memberText(d.m_nProgNr); }},
    {"Prog-Type", IDC_PROGTYPE, FieldKind::Unsigned8, [](EditorRef d) { return memberText(d.m_byProgType); }},
    {"Reserved 1", IDC_RESERVED1, FieldKind::Unsigned32, [](EditorRef d) { return memberText(d.m_dwReserved1); }},
    {"Reserved 2", IDC_RESERVED2, FieldKind::Unsigned32, [](EditorRef d) { return memberText(d.m_dwReserved2); }},
    {"Service-ID", IDC_SERVICEID, FieldKind::Unsigned16, [](EditorRef d) { return memberText(d.m_nServiceID); }},
    {"Standard", IDC_STANDARD, FieldKind::Unsigned32, [](EditorRef d) { return memberText(d.m_nStandard); }},
    {"Subtitling-PID", IDC_SUBTITLINGPID, FieldKind::Unsigned16, [](EditorRef d) { return memberText(d.m_nSubtitlingPID); }},
    {"Symbolrate", IDC_SYMBOLRATE, FieldKind::Unsigned32, [](EditorRef d) { return memberText(d.m_dwSymbolrate); }},
    {"TS-ID", IDC_TSID, FieldKind::Unsigned16, [](EditorRef d) { return memberText(d.m_nTSID); }},
    {"Txt-PID", IDC_TXTPID, FieldKind::Unsigned16, [](EditorRef d) { return memberText(d.m_nTxtPID); }},
    {"Vertical Pos", IDC_VERTICALPOS, FieldKind::Check, [](EditorRef d) { return memberText(d.m_bVerticalPos); }},
    {"Video-PID", IDC_VIDEOPID, FieldKind::Unsigned16, [](EditorRef d) { return memberText(d.m_nVideoPID); }},
    {"Channel", IDC_CHANNEL, FieldKind::Signed32, [](EditorRef d) { return memberText(d.m_nChannel); }},
}};
// clang-format on

// A value that fits the field and differs from every other field's and from
// the start value ("0", empty, clear): for proving which fields were copied.
inline std::string distinctValue(std::size_t index, const FormField& field)
{
    // Numbers are 101 plus the index, so the 24 rows stay within 101 to 124 and fit even a byte;
    // FEC at index 4 gets "105". Index 155 would give 256 and no longer fit. Name, at index 8,
    // gets "Typed name 8". A check box has only one state besides its clear start, so both check
    // fields get "1".
    switch (field.kind) {
    case FieldKind::Check:
        return "1";
    case FieldKind::Text:
        return "Typed name " + std::to_string(index);
    default:
        return std::to_string(101 + index);
    }
}
