// The display names and families of the kernel's DVB codes and the DVB
// service types. Tables are indexed by the kernel's own constants.

#include "formats/FieldMeaning.h"

#include <array>

namespace {

// One table row. Code is the kernel's enum, or int for the service types, so lookup() works on all
// the tables.
template <typename Code>
struct Named {
    Code code;
    std::string_view name;
};

// clang-format off
constexpr std::array<Named<fe_delivery_system>, 18> kStandards{{
    {SYS_DVBC_ANNEX_A, "DVB-C"},     {SYS_DVBC_ANNEX_B, "DVB-C annex B"},
    {SYS_DVBT, "DVB-T"},             {SYS_DSS, "DSS"},
    {SYS_DVBS, "DVB-S"},             {SYS_DVBS2, "DVB-S2"},
    {SYS_DVBH, "DVB-H"},             {SYS_ISDBT, "ISDB-T"},
    {SYS_ISDBS, "ISDB-S"},           {SYS_ISDBC, "ISDB-C"},
    {SYS_ATSC, "ATSC"},              {SYS_ATSCMH, "ATSC-M/H"},
    {SYS_DTMB, "DTMB"},              {SYS_CMMB, "CMMB"},
    {SYS_DAB, "DAB"},                {SYS_DVBT2, "DVB-T2"},
    {SYS_TURBO, "Turbo"},            {SYS_DVBC_ANNEX_C, "DVB-C annex C"},
}};

// A modulation without a row here has no name, is not known and is described as "unknown". The
// same holds for the other tables.
constexpr std::array<Named<fe_modulation>, 14> kModulations{{
    {QPSK, "QPSK"},        {QAM_16, "16QAM"},     {QAM_32, "32QAM"},
    {QAM_64, "64QAM"},     {QAM_128, "128QAM"},   {QAM_256, "256QAM"},
    {QAM_AUTO, "auto"},    {VSB_8, "8VSB"},       {VSB_16, "16VSB"},
    {PSK_8, "8PSK"},       {APSK_16, "16APSK"},   {APSK_32, "32APSK"},
    {DQPSK, "DQPSK"},      {QAM_4_NR, "4QAM-NR"},
}};

constexpr std::array<Named<fe_code_rate>, 13> kCodeRates{{
    {FEC_NONE, "none"},    {FEC_1_2, "1/2"},      {FEC_2_3, "2/3"},
    {FEC_3_4, "3/4"},      {FEC_4_5, "4/5"},      {FEC_5_6, "5/6"},
    {FEC_6_7, "6/7"},      {FEC_7_8, "7/8"},      {FEC_8_9, "8/9"},
    {FEC_AUTO, "auto"},    {FEC_3_5, "3/5"},      {FEC_9_10, "9/10"},
    {FEC_2_5, "2/5"},
}};

// EN 300 468, service_type; the user-defined range 0x80 ... 0xFE is
// handled apart.
constexpr std::array<Named<int>, 27> kServiceTypes{{
    {0x01, "TV"},                          {0x02, "radio"},
    {0x03, "teletext"},                    {0x04, "NVOD reference"},
    {0x05, "NVOD time-shifted"},           {0x06, "mosaic"},
    {0x07, "FM radio"},                    {0x08, "DVB SRM"},
    {0x0A, "advanced codec radio"},        {0x0B, "H.264 mosaic"},
    {0x0C, "data"},                        {0x0D, "common interface"},
    {0x0E, "RCS map"},                     {0x0F, "RCS FLS"},
    {0x10, "MHP"},                         {0x11, "MPEG-2 HD TV"},
    {0x16, "H.264 SD TV"},                 {0x17, "H.264 SD NVOD time-shifted"},
    {0x18, "H.264 SD NVOD reference"},     {0x19, "H.264 HD TV"},
    {0x1A, "H.264 HD NVOD time-shifted"},  {0x1B, "H.264 HD NVOD reference"},
    {0x1C, "H.264 3D HD TV"},              {0x1D, "H.264 3D NVOD time-shifted"},
    {0x1E, "H.264 3D NVOD reference"},     {0x1F, "HEVC TV"},
    {0x20, "HEVC UHD TV"},
}};
// clang-format on

template <typename Table>
std::string_view lookup(const Table& table, DWORD code)
{
    // Rows are found by value, not by position, so their order is free and gaps in the codes need
    // no filler. The cast brings enum and int codes to the type of the record's fields.
    for (const auto& entry : table) {
        if (static_cast<DWORD>(entry.code) == code)
            return entry.name;
    }
    // The empty view is the sign for "no such code" that the isKnown checks and described() test,
    // so no row may have an empty name.
    return {};
}

std::string described(DWORD value, std::string_view name)
{
    // The number comes first and is kept even without a name, so 77 with no row gives "77
    // (unknown)" and the stored value stays readable.
    std::string text = std::to_string(value);
    text += " (";
    text += name.empty() ? std::string_view("unknown") : name;
    text += ')';
    return text;
}

}  // namespace

// Each system named in kStandards has its case here, and a new one needs both. A satellite system
// with only a name would fall to Other, and its kHz frequency would be labelled Hz.
SystemFamily systemFamily(DWORD standard)
{
    switch (standard) {
    case SYS_DVBS:
    case SYS_DVBS2:
    case SYS_DSS:
    case SYS_ISDBS:
    case SYS_TURBO:
        return SystemFamily::Satellite;
    case SYS_DVBC_ANNEX_A:
    case SYS_DVBC_ANNEX_B:
    case SYS_DVBC_ANNEX_C:
    case SYS_ISDBC:
        return SystemFamily::Cable;
    case SYS_DVBT:
    case SYS_DVBT2:
    case SYS_DVBH:
    case SYS_ISDBT:
    case SYS_DTMB:
    case SYS_CMMB:
    case SYS_DAB:
        return SystemFamily::Terrestrial;
    case SYS_ATSC:
    case SYS_ATSCMH:
        return SystemFamily::Atsc;
    // Codes outside the lists, undefined ones included, land here and count as non-satellite.
    default:
        return SystemFamily::Other;
    }
}

bool isSatellite(DWORD standard)
{
    return systemFamily(standard) == SystemFamily::Satellite;
}

// Follows from the family alone, so an unknown standard gives "Hz".
std::string_view frequencyUnit(DWORD standard)
{
    return isSatellite(standard) ? "kHz" : "Hz";
}

std::string_view standardName(DWORD standard)
{
    return lookup(kStandards, standard);
}

std::string_view modulationName(DWORD modulation)
{
    return lookup(kModulations, modulation);
}

std::string_view codeRateName(DWORD codeRate)
{
    return lookup(kCodeRates, codeRate);
}

std::string_view serviceTypeName(DWORD serviceType)
{
    // Both ends belong to the range. 0xFF lies outside it and has no row, so it stays unknown, as
    // do gaps such as 0x09 and 0x12.
    if (serviceType >= 0x80 && serviceType <= 0xFE)
        return "user defined";
    return lookup(kServiceTypes, serviceType);
}

bool isKnownStandard(DWORD standard)
{
    return !standardName(standard).empty();
}

bool isKnownModulation(DWORD modulation)
{
    return !modulationName(modulation).empty();
}

bool isKnownCodeRate(DWORD codeRate)
{
    return !codeRateName(codeRate).empty();
}

bool isKnownServiceType(DWORD serviceType)
{
    // Goes through serviceTypeName(), not the table, so the user-defined range counts as known.
    return !serviceTypeName(serviceType).empty();
}

std::string describeStandard(DWORD standard)
{
    return described(standard, standardName(standard));
}

std::string describeModulation(DWORD modulation)
{
    return described(modulation, modulationName(modulation));
}

std::string describeCodeRate(DWORD codeRate)
{
    return described(codeRate, codeRateName(codeRate));
}

std::string describeServiceType(DWORD serviceType)
{
    return described(serviceType, serviceTypeName(serviceType));
}

std::string describeFrequency(DWORD frequency, DWORD standard)
{
    // The number is printed as stored; the standard picks only the unit, and nothing is converted.
    return std::to_string(frequency) + ' ' + std::string(frequencyUnit(standard));
}

std::string describeSymbolrate(DWORD symbolrate)
{
    return std::to_string(symbolrate) + " symbols/s";
}

std::string describePolarisation(BOOL vertical)
{
    // Any nonzero value prints as 1, so the text shows the meaning and not the stored number.
    // describeTone() does the same.
    return vertical ? "1 (vertical)" : "0 (horizontal)";
}

std::string describeTone(BOOL tone)
{
    return tone ? "1 (on: high band)" : "0 (off: low band)";
}

// The start itself belongs to the high band: 11700000 gives true, 11699999 false. The frequency
// must be in kHz, so callers check for a satellite system first, as impliedTone() does.
bool toneForFrequency(DWORD frequencyKHz)
{
    return frequencyKHz >= kHighBandStartKHz;
}
