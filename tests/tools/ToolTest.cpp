/*
 * Runs the built command in a child process and hands its exit status and both output streams back
 * to the test. SetUp makes the folder that holds the store and the stream files, and TearDown
 * removes it with whatever the command left there. A test usually builds entries with satellite(),
 * cable() or terrestrial(), has writeStore() turn them into the store's text, and then calls
 * run(). The text is composed here by hand, not by the board library, so the command's reading is
 * checked against an independent writer.
 */
#include "ToolTest.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

void PrintTo(const ToolResult& result, std::ostream* out)
{
    *out << "status " << result.status << "\n--- out:\n" << result.out << "--- err:\n" << result.err;
}

void ToolTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-store-test.XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why it gets the string's own buffer. m_folder is
    // set only after success, so TearDown does not act on a folder that was not made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    m_storePath = m_folder + "/programs.tsv";
}

void ToolTest::TearDown()
{
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, so cleanup cannot fail a
    // test.
    std::filesystem::remove_all(m_folder, ignored);
}

// Feeds and captures the standard streams through files, not pipes, so a long output cannot block
// the child while the parent waits for it. Empty input gives the child an immediate end of file.
ToolResult ToolTest::run(const std::vector<std::string>& args, std::string_view input) const
{
    const std::string inPath = m_folder + "/.stdin";
    const std::string outPath = m_folder + "/.stdout";
    const std::string errPath = m_folder + "/.stderr";
    writeFile(inPath, input);

    std::vector<char*> argv;
    std::string program = QUORVEL_STORE_BINARY;
    argv.push_back(program.data());
    // argv holds pointers into program and copies, so both must stay alive and unchanged until
    // execv. The copies also supply the writable char* that execv's signature asks for.
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        int in = open(inPath.c_str(), O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit ends the forked child without running the test process's exit handlers or flushing
        // its copied stdio buffers a second time.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        // A child left in the wrong folder would read and write elsewhere.
        if (setenv("DBDVBX_STORE", m_storePath.c_str(), 1) != 0 || chdir(m_folder.c_str()) != 0)
            _exit(127);
        execv(argv[0], argv.data());
        // Reached only when execv fails, as it does not return on success. The test then sees
        // status 127.
        _exit(127);
    }
    ToolResult result;
    int status = 0;
    // With no child or a failed wait, the result keeps its defaults: status -1 and empty texts.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return result;
    // A child killed by a signal has no exit code and gives -1. Its output is still read, and is
    // complete because the wait is over.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

std::string ToolTest::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing or empty file inserts nothing, so the result is an empty string and a test cannot
    // tell the two apart.
    text << in.rdbuf();
    return text.str();
}

void ToolTest::writeFile(const std::string& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ToolTest::storeText(const std::vector<TunProgDataTag>& entries)
{
    // The column order here must match the field() calls below. It differs from the order show
    // prints: Symbolrate comes before 22kHz.
    std::string text = "Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\t"
                       "Modulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\t"
                       "PMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2\n";
    for (const TunProgDataTag& e : entries) {
        // Writes the tab before the value, so the line ends without a trailing one. to_string
        // turns byte fields into digits, where appending them directly would add a raw character.
        auto field = [&text](auto value) {
            text += '\t';
            text += std::to_string(value);
        };
        text += std::to_string(e.nChannel);
        text += '\t';
        // A raw tab or line break would split the row, and the backslash is doubled so that a name
        // containing a backslash and "t" stays distinct from an escaped tab.
        for (char c : e.strName.view()) {  // the store's escapes
            switch (c) {
            case '\\':
                text += "\\\\";
                break;
            case '\t':
                text += "\\t";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\0':
                text += "\\0";
                break;
            default:
                text += c;
            }
        }
        field(e.dwFrequency);
        field(e.dwStandard);
        field(e.dwExtraInfo);
        field(e.wProgNr);
        field(e.wTSID);
        field(e.wNWID);
        field(e.wServiceID);
        field(e.byModulation);
        field(e.byFEC);
        field(e.dwSymbolrate);
        // Flags are reduced to 0 or 1, whatever nonzero value the record holds.
        field(e.b22kHz != 0 ? 1 : 0);
        field(e.bVerticalPos != 0 ? 1 : 0);
        field(e.byProgType);
        field(e.wVideoPID);
        field(e.wAudioPID);
        field(e.wPMTPID);
        field(e.wTxtPID);
        field(e.wSubtitlingPID);
        field(e.wDataPID);
        field(e.byIPFilter);
        field(e.dwReserved1);
        field(e.dwReserved2);
        text += '\n';
    }
    return text;
}

void ToolTest::writeStore(const std::vector<TunProgDataTag>& entries) const
{
    writeFile(m_storePath, storeText(entries));
}

TunProgDataTag ToolTest::satellite(int channel, std::string_view name)
{
    TunProgDataTag e;
    e.nChannel = channel;
    e.strName = name;
    e.dwFrequency = 11494000;  // kHz
    e.dwStandard = 6;          // SYS_DVBS2
    // Gives each channel its own number: 7 becomes 10307. The cast wraps once the sum passes
    // 65535, so keep test channels below 55236.
    e.wProgNr = e.wServiceID = static_cast<WORD>(10300 + channel);
    e.wTSID = 1019;
    e.wNWID = 1;
    e.byModulation = 9;  // PSK_8
    e.byFEC = 2;         // FEC_2_3
    e.dwSymbolrate = 22000000;
    e.bVerticalPos = 0;
    e.byProgType = 0x19;
    e.wVideoPID = 5101;
    e.wAudioPID = 5102;
    e.wPMTPID = 5100;
    e.wTxtPID = 5104;
    return e;
}

TunProgDataTag ToolTest::cable(int channel, std::string_view name)
{
    TunProgDataTag e;
    e.nChannel = channel;
    e.strName = name;
    // Cable and terrestrial frequencies are in Hz, satellite ones in kHz: 410000000 here is 410
    // MHz, while 11494000 there is 11494 MHz.
    e.dwFrequency = 410000000;  // Hz
    e.dwStandard = 1;           // SYS_DVBC_ANNEX_A
    e.wProgNr = e.wServiceID = static_cast<WORD>(50 + channel);
    e.wTSID = 1101;
    e.wNWID = 61441;
    e.byModulation = 5;  // QAM_256
    e.byFEC = 0;         // FEC_NONE
    e.dwSymbolrate = 6900000;
    e.byProgType = 1;
    e.wVideoPID = 401;
    e.wAudioPID = 402;
    e.wPMTPID = 400;
    return e;
}

// Sets no symbol rate, polarisation or teletext PID, so those fields keep the record's defaults.
TunProgDataTag ToolTest::terrestrial(int channel, std::string_view name)
{
    TunProgDataTag e;
    e.nChannel = channel;
    e.strName = name;
    e.dwFrequency = 474000000;  // Hz
    e.dwStandard = 16;          // SYS_DVBT2
    e.wProgNr = e.wServiceID = static_cast<WORD>(700 + channel);
    e.wTSID = 3;
    e.wNWID = 8468;
    e.byModulation = 5;  // QAM_256
    e.byFEC = 9;         // FEC_AUTO
    e.byProgType = 0x1F;
    e.wVideoPID = 301;
    e.wAudioPID = 302;
    e.wPMTPID = 300;
    return e;
}
