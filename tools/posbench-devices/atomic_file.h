#pragma once
// Replaces a file in one step, so that a reader (node_exporter's textfile collector) sees
// the old text or the new one, never half of it: a temporary file in the same folder,
// with the rights of a new file, written, flushed to disk, then renamed over the file.
#include <string>

namespace posbench::devices {

// False with the reason; the temporary file is then removed.
bool ReplaceFileAtomically(const std::string& path, const std::string& text, std::string& error);

}  // namespace posbench::devices
