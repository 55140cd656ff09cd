/*
 * Gives each test a folder of its own, from which the fixture's paths are built, and checked
 * helpers to read, write and list the files in it.
 */
#include "SysTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

void SysTest::SetUp()
{
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp fills in the X's in place, so pattern holds the real folder name only after the
    // call. An empty TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sys-test.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
}

void SysTest::TearDown()
{
    // The error_code overload does not throw for filesystem errors, so a failed removal does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string SysTest::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SysTest::writeFile(const std::string& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::set<std::string> SysTest::names() const
{
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        found.insert(entry.path().filename().string());
    return found;
}
