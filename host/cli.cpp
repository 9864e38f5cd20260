// The shared command-line conventions (cli.h).
#include "host/cli.h"

#include <cerrno>  // strtoll range errors
#include <cstdio>  // fprintf
#include <cstdlib> // strtoll
#include <memory>  // the formatter
#include <sstream> // a subcommand's line

#ifndef VL_VERSION
#error "VL_VERSION is given by the build"
#endif

std::string cli_version(const std::string& name) {
  return (name == "vorlante" ? name : name + " (vorlante)") + " " VL_VERSION;
}

namespace {

constexpr size_t HELP_WIDTH = 79;   // the usage fits an 80-column terminal
constexpr size_t NAME_COLUMN = 26;  // where the descriptions of options start

// `text` broken into lines of at most `width` at blanks; a line break in
// the text stays one.
std::string wrap(const std::string& text, size_t width) {
  std::string out, line;
  auto flush = [&] {
    out += line;
    line.clear();
  };
  std::string word;
  for (size_t i = 0; i <= text.size(); i++) {
    char c = i < text.size() ? text[i] : '\n';
    if (c != ' ' && c != '\n') {
      word += c;
      continue;
    }
    while (!word.empty()) {
      // A word longer than a line (a list) breaks after a comma.
      std::string piece = word;
      size_t comma = piece.size() > width ? piece.rfind(',', width - 1) : std::string::npos;
      if (comma != std::string::npos) piece.resize(comma + 1);
      if (!line.empty() && line.size() + 1 + piece.size() > width) {
        flush();
        out += '\n';
      }
      line += (line.empty() ? "" : " ") + piece;
      word.erase(0, piece.size());
      if (!word.empty()) {
        flush();
        out += '\n';
      }
    }
    if (c == '\n') {
      flush();
      if (i < text.size()) out += '\n';
    }
  }
  return out;
}

// The usage's layout: descriptions wrapped to the terminal's width.
class WrapFormatter : public CLI::Formatter {
 public:
  std::string make_description(const CLI::App* app) const override {
    std::string d = app->get_description();
    return d.empty() ? "" : wrap(d, HELP_WIDTH) + "\n\n";
  }
  // A positional's name and the usage line say enough about it.
  std::string make_option_opts(const CLI::Option* opt) const override {
    return opt->get_positional() ? "" : CLI::Formatter::make_option_opts(opt);
  }
  std::string make_option_desc(const CLI::Option* opt) const override {
    return wrap(CLI::Formatter::make_option_desc(opt), HELP_WIDTH - NAME_COLUMN);
  }
  std::string make_subcommand(const CLI::App* sub) const override {
    std::stringstream out;
    CLI::detail::format_help(out, sub->get_display_name(), wrap(sub->get_description(), HELP_WIDTH - NAME_COLUMN),
                             get_column_width());
    return out.str();
  }
};

} // namespace

void cli_setup(CLI::App& app) {
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", cli_version(app.get_name()), "print the version and exit");
  auto formatter = std::make_shared<WrapFormatter>();
  formatter->column_width(NAME_COLUMN);
  app.formatter(formatter);
}

namespace {

int refuse(const std::string& name, std::string message) {
  for (char& c : message)
    if (c == '\n') c = ' ';
  std::fprintf(stderr, "%s: %s (see --help)\n", name.c_str(), message.c_str());
  return 2;
}

} // namespace

int cli_parse(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return refuse(app.get_name(), e.what());
  }
  return -1;
}

int cli_refuse(const CLI::App& app, const std::string& message) { return refuse(app.get_name(), message); }

bool cli_whole(const std::string& text, long long lo, long long hi, long long* out) {
  size_t digits = !text.empty() && text[0] == '-' && lo < 0 ? 1 : 0;
  if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

CLI::Validator cli_range(long long lo, long long hi) {
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        long long v = 0;
        if (cli_whole(text, lo, hi, &v)) return "";
        return "\"" + text + "\" is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
      },
      // The usage shows a short range beside the value's name.
      hi - lo <= 0xFFFF ? std::to_string(lo) + ".." + std::to_string(hi) : "");
}
