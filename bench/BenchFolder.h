#pragma once
// A temporary folder for one benchmark run, named after the benchmark
// ("/tmp/reshape-bench.XXXXXX", or in $TMPDIR when that names an absolute
// folder, to measure on another filesystem), that the board library takes its store
// from: DBDVBX_STORE names programs.tsv in it. Removed with everything in
// it when the object goes.

#include <string>

class BenchFolder {
public:
    // prefix: the folder's name before the random part, "reshape-bench".
    explicit BenchFolder(const std::string& prefix);
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder();

    // False when the folder could not be made.
    bool ok() const { return !m_folder.empty(); }
    // The path of name in the folder.
    std::string path(const std::string& name) const { return m_folder + "/" + name; }
    std::string storePath() const { return path("programs.tsv"); }

private:
    std::string m_folder;
};
