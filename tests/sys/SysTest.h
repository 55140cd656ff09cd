#pragma once
// The fixture of the file-safety tests: a fresh temporary folder per test,
// removed afterwards, with "target" as the file most tests work on.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

class SysTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& folder() const { return m_folder; }
    std::string at(std::string_view name) const { return m_folder + "/" + std::string(name); }
    std::string target() const { return at("target"); }

    static std::string readFile(const std::string& path);
    static void writeFile(const std::string& path, std::string_view text);
    // File names in the folder, "." and ".." left out.
    std::set<std::string> names() const;

private:
    std::string m_folder;
};
