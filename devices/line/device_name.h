#pragma once
// The namespace entry a virtual device makes for its line while it runs. It never
// replaces an entry it did not make (a technician's COM4 stays COM4's), and at the end
// it removes only the link it made: an entry changed meanwhile is left as it is.
#include <string>

namespace posbench::line {

class DeviceName {
  public:
    enum class Made { kMade, kTaken, kFailed };

    DeviceName() = default;
    ~DeviceName() { Remove(); }
    DeviceName(const DeviceName&) = delete;
    DeviceName& operator=(const DeviceName&) = delete;

    // Makes name -> target; *error says why it did not (for kTaken, which entry holds the
    // name and how to free it).
    Made Make(const std::string& name, const std::string& target, std::string* error);
    // Removes the entry while it is still the one made; true when it did.
    bool Remove();
    bool IsMade() const { return !m_stored.empty(); }

  private:
    std::string m_name;
    std::string m_stored;
};

// How a device says where its name points: "COM7 -> /dev/pts/1 (namespace DIR)", with
// notes after the folder (", offline").
std::string NamedLine(const std::string& name, const std::string& target,
                      const std::string& notes = "");

// What a device says at the end about its name: "COM7 removed", or that the entry was
// changed meanwhile and stays.
std::string EndOfNameLine(const std::string& name, bool removed);

}  // namespace posbench::line
