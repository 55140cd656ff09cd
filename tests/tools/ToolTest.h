#pragma once
// The fixture of quorvel-store's tests: the built command run as a user runs
// it, in a fresh temporary folder per test, with DBDVBX_STORE naming
// "programs.tsv" in it.

#include "record/TunProgDataTag.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

struct ToolResult {
    int status = -1;  // the exit status; -1 when the command did not exit normally
    std::string out;
    std::string err;
};

// For readable failure messages.
void PrintTo(const ToolResult& result, std::ostream* out);

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& folder() const { return m_folder; }
    const std::string& storePath() const { return m_storePath; }
    std::string path(std::string_view name) const { return m_folder + "/" + std::string(name); }
    // The store the next runs name in DBDVBX_STORE (storePath() by default).
    void setStorePath(std::string path) { m_storePath = std::move(path); }

    // Runs quorvel-store with args; standard input is input (empty: nothing).
    ToolResult run(const std::vector<std::string>& args, std::string_view input = {}) const;

    static std::string readFile(const std::string& path);
    static void writeFile(const std::string& path, std::string_view text);

    // A store holding these entries, as the board library writes one.
    void writeStore(const std::vector<TunProgDataTag>& entries) const;
    static std::string storeText(const std::vector<TunProgDataTag>& entries);

    // Satellite, cable and terrestrial examples with the fields' meanings.
    static TunProgDataTag satellite(int channel, std::string_view name);
    static TunProgDataTag cable(int channel, std::string_view name);
    static TunProgDataTag terrestrial(int channel, std::string_view name);

private:
    std::string m_folder;
    std::string m_storePath;
};
