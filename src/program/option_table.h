#pragma once
// Every option of ours, once: its names, the name of its value, its lines in
// --help and what it does to Options. The parser and the usage text read this
// table, and the tests hold the manual page and the README against it, so an
// option added here is an option everywhere.

#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "program/options.h"

namespace talpa {

// What an option asks of the program besides what it sets.
enum class OptionAsks { kNothing, kHelp, kVersion };

struct OptionEntry {
  std::string_view name{};      // the long name, without "--"
  char short_name = '\0';       // 'h' for -h; '\0': none
  std::string_view argument{};  // the value's name in --help and messages; empty: a flag
  std::string_view help{};      // its text in --help, '\n' between lines
  // Applies the option with its value (empty for a flag) to `options`; the
  // error is one line, without "talpa: ".
  Status (*apply)(const std::string& value, Options& options) = nullptr;
  OptionAsks asks = OptionAsks::kNothing;
  bool empty_value_allowed = false;  // an empty --keys is an empty script

  bool takes_value() const { return !argument.empty(); }
};

// The options in the order --help lists them.
std::span<const OptionEntry> OptionTable();

// The option of a long name (without "--") or a short letter; nullptr: none.
const OptionEntry* FindOption(std::string_view name);
const OptionEntry* FindShortOption(char letter);

}  // namespace talpa
