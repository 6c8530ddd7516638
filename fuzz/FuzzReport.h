// What the fuzz targets share: their scratch folder and how a finding is
// told before the target stops.
#ifndef QV_FUZZ_REPORT_H
#define QV_FUZZ_REPORT_H

#include <filesystem>
#include <string>

namespace qvfuzz {

/// A folder of the process's own under the temporary folder, removed at exit.
std::filesystem::path makeScratch();

/// A text as a report quotes it: a long one by its start and length.
std::string shown(const std::string& text);

/// Tells what the reader did wrong, and the input or output that shows it,
/// then aborts: libFuzzer saves the input as a finding.
[[noreturn]] void fault(const char* reader, const std::string& what, const std::string& detail);

}  // namespace qvfuzz

#endif
