#include "bench/BenchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

BenchFolder::BenchFolder(const std::string& prefix)
{
    std::string pattern = "/tmp/" + prefix + ".XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    m_folder = pattern;
    ::setenv("DBDVBX_STORE", storePath().c_str(), 1);
}

BenchFolder::~BenchFolder()
{
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}
