#pragma once
// A program's resources in the form the Windows resource compiler reads: a resource
// script with its dialogs, strings and version record, and one icon file per icon. A
// small host tool beside each program's resources writes them at build time.
#include <string>

#include "platform/ui/resources.h"

namespace posbench::ui {

// Writes DIR/NAME.rc and DIR/NAME_<id>.ico. False, with the reason on standard error,
// when an icon cannot be converted or a file cannot be written.
bool WriteResourceFiles(const ResourceSet& resources, const std::string& name,
                        const std::string& dir);

// The whole generator: `TOOL DIR` writes the files of program NAME into DIR. The exit
// code: 0, 1 when writing failed, 2 for a wrong command line.
int ResourceFilesMain(int argc, const char* const* argv, const ResourceSet& resources,
                      const std::string& name);

}  // namespace posbench::ui
