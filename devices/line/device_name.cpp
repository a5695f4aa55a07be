/*
 * Claims a name in the device namespace while a virtual device runs, gives it up at the end, and
 * words the messages about both. Make keeps the name and the stored text of the claim, and Remove
 * needs both to release it. A non-empty m_stored is the sign that an entry is held, which IsMade
 * and Remove go by.
 */
#include "devices/line/device_name.h"

#include "platform/comm/device_namespace.h"

namespace posbench::line {

DeviceName::Made DeviceName::Make(const std::string& name, const std::string& target,
                                  std::string* error) {
    using posbench::comm::NameClaim;
    const NameClaim claim = posbench::comm::ClaimDeviceName(name, target);
    if (claim.result == NameClaim::kMade) {
        m_name = name;
        // On a new object a refused or failed claim leaves this empty, so the destructor releases
        // nothing.
        m_stored = claim.stored;
        return Made::kMade;
    }
    if (claim.result == NameClaim::kFailed) {
        if (error) *error = "cannot register " + name + ": " + claim.error;
        return Made::kFailed;
    }
    if (error) {
        const std::string entry = posbench::comm::DeviceNamespaceDir() + "/" + claim.holder;
        *error = name + " is taken: " +
                 (claim.holderTarget.empty()
                      ? entry + " is there already and names no device"
                      : "the entry " + claim.holder + " -> " + claim.holderTarget +
                            " is there already (posbench-devices remove " + claim.holder +
                            " removes it)") +
                 "; choose another name";
    }
    return Made::kTaken;
}

bool DeviceName::Remove() {
    if (m_stored.empty()) return false;
    const bool removed = posbench::comm::ReleaseDeviceName(m_name, m_stored);
    // Cleared even when the release did not happen, so a second Remove, such as the destructor's,
    // does nothing and returns false.
    m_stored.clear();
    return removed;
}

std::string NamedLine(const std::string& name, const std::string& target,
                      const std::string& notes) {
    return name + " -> " + target + " (namespace " + posbench::comm::DeviceNamespaceDir() + notes +
           ")";
}

std::string EndOfNameLine(const std::string& name, bool removed) {
    return removed ? name + " removed"
                   : name + " left as it is: its entry was changed while the device ran";
}

}  // namespace posbench::line
