// The command line of every program here: the host, the content tools and
// the test programs all read their options with CLI11 through these few
// helpers, so each answers alike: --help prints the usage on stdout and
// exits 0, --version prints the version, --opt=value is --opt value, and a
// wrong option or value prints one line on stderr and exits 2.
//
//   CLI::App app{"what the program does", "name"};
//   cli_setup(app);
//   ... app.add_option(...), cli_number(app, ...) ...
//   if (int status = cli_parse(app, argc, argv); status >= 0) return status;
//
// Needs: CLI11 (Debian's libcli11-dev).
// Leaves out: what a program does with a file it cannot read or write;
// that is its own failure (exit 1), not a wrong option.
#pragma once

#include <CLI/CLI.hpp> // CLI::App, options, validators

#include <limits>
#include <string>
#include <utility> // the words of a choice
#include <vector>

// "NAME (vorlante) VERSION" (vorlante itself: "vorlante VERSION"), the
// line --version prints.
std::string cli_version(const std::string& name);

// Gives `app` the --version flag and the usage layout every program shares.
void cli_setup(CLI::App& app);

// Parses the command line. -1 when the program goes on; otherwise the exit
// status: 0 after --help or --version, 2 after one line on stderr.
int cli_parse(CLI::App& app, int argc, char** argv);

// A wrong value found after parsing: "NAME: message" on stderr; returns 2.
int cli_refuse(const CLI::App& app, const std::string& message);

// Reads a whole decimal number from lo to hi: digits only (a '-' first when
// lo is negative), nothing before or after, no overflow.
bool cli_whole(const std::string& text, long long lo, long long hi, long long* out);
// The check of a value read by cli_whole.
CLI::Validator cli_range(long long lo, long long hi);

// An option (or positional) that is one word of `words`, each standing for
// a value of T.
template <class T>
CLI::Option* cli_choice(CLI::App& app, const std::string& name, T& value, const std::string& help,
                        const std::vector<std::pair<std::string, T>>& words) {
  std::string list;
  for (size_t i = 0; i < words.size(); i++) list += (i ? "|" : "") + words[i].first;
  return app
      .add_option_function<std::string>(
          name,
          [&value, words, name, list](const std::string& w) {
            for (const auto& [word, v] : words)
              if (w == word) {
                value = v;
                return;
              }
            throw CLI::ValidationError(name + " is " + list + ", not \"" + w + "\"");
          },
          help)
      ->type_name(list);
}

// The largest value of T that a long long holds.
template <class T>
constexpr long long cli_max() {
  if constexpr (std::numeric_limits<T>::digits > std::numeric_limits<long long>::digits)
    return std::numeric_limits<long long>::max();
  else
    return static_cast<long long>(std::numeric_limits<T>::max());
}

// An option (or a positional: a name without dashes) holding a whole number
// of T's range, or of the narrower lo..hi.
template <class T>
CLI::Option* cli_number(CLI::App& app, const std::string& name, T& value, const std::string& help,
                        long long lo = static_cast<long long>(std::numeric_limits<T>::min()),
                        long long hi = cli_max<T>()) {
  return app.add_option(name, value, help)->check(cli_range(lo, hi))->type_name("N");
}
