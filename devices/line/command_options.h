#pragma once
// A virtual device's command line as a table: each option with the check and the store
// of its value. An option that is in no table is refused as unknown, and a value that its
// check refuses is refused with the reason, so a typing mistake never runs a device that
// behaves otherwise than asked.
#include <functional>
#include <string>
#include <vector>

#include "devices/line/network_line_options.h"

namespace posbench::line {

template <typename Options>
struct CommandOption {
    const char* name;
    bool takesValue;
    // Checks the value (empty for a flag) and stores it; false with the reason.
    std::function<bool(Options& options, const std::string& value, std::string& error)> take;
};

template <typename Options>
using CommandOptions = std::vector<CommandOption<Options>>;

// Looks args[i] up in the table; takes it (and its value, advancing i) when it is there.
template <typename Options>
OptionResult TakeCommandOption(const CommandOptions<Options>& table,
                               const std::vector<std::string>& args, std::size_t& i,
                               Options& options, std::string& error) {
    const std::string& arg = args[i];
    for (const CommandOption<Options>& option : table) {
        if (arg != option.name) continue;
        if (!option.takesValue) return option.take(options, {}, error) ? OptionResult::kTaken
                                                                        : OptionResult::kBad;
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return OptionResult::kBad;
        }
        return option.take(options, args[++i], error) ? OptionResult::kTaken : OptionResult::kBad;
    }
    return OptionResult::kNotMine;
}

// The value checks the devices share, each with the reason it gives.
// A count or a time in milliseconds (as ParseOptionCount takes it).
bool TakeCount(const std::string& option, const std::string& value, long& count,
               std::string& error);
bool TakeCount(const std::string& option, const std::string& value, int& count,
               std::string& error);

// A table entry for a flag, and for a count, given where each is stored.
template <typename Options, typename Field>
CommandOption<Options> FlagOption(const char* name, Field field) {
    return {name, false, [field](Options& options, const std::string&, std::string&) {
                return field(options) = true;
            }};
}
template <typename Options, typename Field>
CommandOption<Options> CountOption(const char* name, Field field) {
    return {name, true, [name, field](Options& options, const std::string& value, std::string& error) {
                return TakeCount(name, value, field(options), error);
            }};
}

// What is neither an option nor its value: the device's name, given once. A word that
// starts with '-' and is in no table is an unknown option.
bool TakeDeviceName(const std::string& arg, std::string& name, std::string& error);

}  // namespace posbench::line
