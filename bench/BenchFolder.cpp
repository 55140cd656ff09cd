/*
 * Makes a uniquely named folder and points the store variable into it; on failure m_folder stays
 * empty and the variable is left alone.
 */
#include "bench/BenchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

BenchFolder::BenchFolder(const std::string& prefix)
{
    const char* const tmpdir = std::getenv("TMPDIR");
    const std::string base = tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp";
    std::string pattern = base + "/" + prefix + ".XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    m_folder = pattern;
    ::setenv("DBDVBX_STORE", storePath().c_str(), 1);
}

BenchFolder::~BenchFolder()
{
    // With an error_code, a failed removal is not thrown from the destructor.
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}
