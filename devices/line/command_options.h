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
    bool takesValue;  // in the next word
    // Checks the value (empty for a flag) and stores it; false with the reason.
    std::function<bool(Options& options, const std::string& value, std::string& error)> take;
    // NAME or NAME=VALUE in one word: take gets the whole word.
    bool inWord = false;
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
        if (option.inWord && arg.rfind(std::string(option.name) + "=", 0) == 0)
            return option.take(options, arg, error) ? OptionResult::kTaken : OptionResult::kBad;
        if (arg != option.name) continue;
        if (option.inWord)
            return option.take(options, arg, error) ? OptionResult::kTaken : OptionResult::kBad;
        if (!option.takesValue)
            return option.take(options, {}, error) ? OptionResult::kTaken : OptionResult::kBad;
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
bool TakeCount(const std::string& option, const std::string& value, int& count, std::string& error);

// A table entry for a flag, and for a count, given where each is stored.
template <typename Options, typename Field>
CommandOption<Options> FlagOption(const char* name, Field field) {
    return {name, false, [field](Options& options, const std::string&, std::string&) {
                return field(options) = true;
            }};
}
template <typename Options, typename Field>
CommandOption<Options> CountOption(const char* name, Field field) {
    return {name, true,
            [name, field](Options& options, const std::string& value, std::string& error) {
                return TakeCount(name, value, field(options), error);
            }};
}

// A table entry for NAME[=PORT]: given is set, and port when one is written.
template <typename Options, typename Given, typename Port>
CommandOption<Options> PortFlagOption(const char* name, Given given, Port port) {
    return {name, false,
            [name, given, port](Options& options, const std::string& word, std::string& error) {
                return ParsePortFlag(word, name, given(options), port(options), error) ==
                       OptionResult::kTaken;
            },
            true};
}

// What is neither an option nor its value: the device's name, given once. A word that
// starts with '-' and is in no table is an unknown option.
bool TakeDeviceName(const std::string& arg, std::string& name, std::string& error);

// The device's NAME and --attach, the same for every device: a NAME unless it attaches
// to a terminal, none then, and one the namespace can hold (not empty, not starting with
// '.', no '/', '\\', ".." or NUL). False with the reason.
bool CheckDeviceName(const std::string& name, const NetworkLineOptions& network,
                     std::string& error);

// Reads a whole command line: each word is a network line option, an option of the
// table, or the device's name. False with the reason at the first word that is none of
// them; whether a name must be given is the device's to check.
template <typename Options>
bool ParseCommandLine(const CommandOptions<Options>& table, const std::vector<std::string>& args,
                      Options& options, NetworkLineOptions& network, std::string& name,
                      std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        OptionResult result = ParseNetworkLineOption(args, i, network, error);
        if (result == OptionResult::kNotMine)
            result = TakeCommandOption(table, args, i, options, error);
        if (result == OptionResult::kBad) return false;
        if (result == OptionResult::kNotMine && !TakeDeviceName(args[i], name, error)) return false;
    }
    return true;
}

}  // namespace posbench::line
