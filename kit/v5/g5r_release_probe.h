// The release of a V5 file, told before it is read as a document: from the
// summary information that the file holds, from the last-save version of its
// opened container, or from the header of a tessellation file. The host's
// release check stands on g5r_file_get_release.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

// The release found in the summary information of a file's bytes, 0 when
// none.
std::int32_t g5r_read_summary_information(std::span<const std::uint8_t> data);

// Each probe reads the file behind the handle; a probe that read the file
// closes it and clears the handle. 0 when no release was found.
std::int32_t g5r_probe_summary_release(std::FILE*& file, std::uint64_t size);
std::int32_t g5r_probe_document_version(std::FILE*& file, std::uint64_t size);
std::int32_t g5r_probe_drawing_version(std::FILE*& file, std::uint64_t size);
std::int32_t g5r_probe_v5_release(std::FILE*& file, std::uint64_t size);
// The release of a tessellation file's bytes (g5r_probe_v5_release).
std::int32_t g5r_read_v5_release(std::span<const std::uint8_t> data);

// The release read by the probe that suits the file's kind; 0 when none.
std::int32_t g5r_file_release_by_kind(const std::string& path);

// The host's release check: 0 when the release is 7 or more, else -27; the
// release is 0 when it cannot be read.
int g5r_file_get_release(const std::string& path, std::int32_t& release);

// Reads the last-save version of the current container into the document
// context: 0 when the build date was read or the release came from
// "CATIAV5R", 1 otherwise.
int g5r_check_last_save_version();
