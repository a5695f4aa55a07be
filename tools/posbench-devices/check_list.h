#pragma once
// Which devices posbench-devices check looks at: words KIND:NAME, KIND scale or printer
// (a printer is never sent a scale request: that would print it), given on the command
// line or one a line in a file, where '#' starts a comment.
#include <string>
#include <string_view>
#include <vector>

namespace posbench::devices {

enum class DeviceKind { kScale, kPrinter };

struct DeviceToCheck {
    DeviceKind kind = DeviceKind::kScale;
    std::string name;  // the device's name in the namespace, e.g. COM7
};

const char* KindName(DeviceKind kind);

// False with a reason for a word that is not KIND:NAME with a known kind and a name.
bool ParseCheckWord(std::string_view word, DeviceToCheck& device, std::string& error);

// Appends the devices of a list file's text; false with "LINE: reason" for the first bad
// line. Blank lines and comments are skipped; a line holds one word.
bool ParseCheckList(std::string_view text, std::vector<DeviceToCheck>& devices, std::string& error);

// Appends the devices of the list file at path; false with the system's reason when it
// cannot be read, or with "PATH:LINE: reason". An empty file is an empty list.
bool ReadCheckList(const std::string& path, std::vector<DeviceToCheck>& devices,
                   std::string& error);

// The first name listed twice (names match without regard to case, whatever the kind:
// one device cannot be opened twice at once), or empty.
std::string RepeatedName(const std::vector<DeviceToCheck>& devices);

}  // namespace posbench::devices
