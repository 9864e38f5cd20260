// edlib: the edit library and the sibling saves of a host memory-card
// folder (the folder the game takes with --card0).
//
//   edlib info --card DIR                    the folders and their charts
//   edlib dump --card DIR --folder B --entry J
//                                            one chart's header and rows
//   edlib store --card DIR --folder B --entry J --name NAME CHART
//                                            stores a chart edchart wrote
//                                            (--out); a card without the
//                                            library gets a new one, and
//                                            --folder one past the last adds
//                                            a folder
//   edlib export --card DIR --folder B --entry J [--as NAME]
//                                            writes the chart as a sibling
//                                            save (named as the chart)
//   edlib import --card DIR --save NAME --folder B --entry J
//                                            stores a sibling save's chart
//
// Everything read is checked as the game checks it: a library file of a
// size that is none of the five, a folder count outside the file, a chart
// whose header or data do not fit, a name outside the name-entry set are
// refused (exit 1 with one line on stderr).
#include "host/cli.h"

#include "edit/edit_card.h"   // the folder and file names, edit_name_chars_ok, the icons
#include "edit/edit_export.h" // the export image
#include "edit/edit_lib.h"
#include "platform/hostio/host_file.h" // host_file_read
#include "platform/mc/mc_card.h"       // the host card folder

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
  std::string card;
  int folder = 0;
  int entry = 0;
  std::string name;
  std::string as;
  std::string save;
  std::string chart;
} g_opt;

const std::vector<std::string> k_data = {EDIT_LIB_FOLDER, EDIT_LIB_FOLDER};

int fail(const std::string& message) {
  std::fprintf(stderr, "edlib: %s\n", message.c_str());
  return 1;
}

// The card's library into the image; false with `why` when it is missing
// or damaged.
bool read_library(std::string* why) {
  std::vector<u8> file;
  if (!mc_card_read(g_opt.card, k_data, &file)) {
    *why = "no edit library on the card";
    return false;
  }
  if (!edit_lib_image_take(file.data(), static_cast<u32>(file.size()))) {
    *why = "the edit library on the card is damaged";
    return false;
  }
  return true;
}

bool write_library() {
  const u8 *icon_sys, *icon;
  edit_card_icons(&icon_sys, &icon);
  const EditLibImage& im = *edit_lib_get_image();
  const u8* raw = reinterpret_cast<const u8*>(&im);
  mc_card_mkdir(g_opt.card, {EDIT_LIB_FOLDER});
  return mc_card_write(g_opt.card, {EDIT_LIB_FOLDER, "icon.sys"}, std::vector<u8>(icon_sys, icon_sys + EDIT_ICON_SYS_BYTES)) &&
         mc_card_write(g_opt.card, {EDIT_LIB_FOLDER, "output.ico"}, std::vector<u8>(icon, icon + EDIT_ICON_BYTES)) &&
         mc_card_write(g_opt.card, k_data, std::vector<u8>(raw, raw + edit_lib_file_size(im.bank_count)));
}

// A name as the library keeps it: 8 characters padded with blanks.
bool padded_name(const std::string& name, char out[EDIT_NAME_LEN]) {
  char buf[EDIT_NAME_LEN + 1] = {};
  if (name.size() > EDIT_NAME_LEN) return false;
  std::memcpy(buf, name.data(), name.size());
  if (!edit_name_chars_ok(buf, sizeof buf)) return false;
  std::memset(out, ' ', EDIT_NAME_LEN);
  std::memcpy(out, name.data(), name.size());
  return true;
}

std::string entry_name(const EditLibEntry& e) {
  std::string s(e.name, strnlen(e.name, EDIT_NAME_LEN));
  return s;
}

bool slot_in_library(std::string* why) {
  if (g_opt.folder >= edit_lib_get_image()->bank_count) {
    *why = "the library has no folder " + std::to_string(g_opt.folder);
    return false;
  }
  return true;
}

int cmd_info() {
  std::string why;
  if (!read_library(&why)) return fail(why);
  const EditLibImage& im = *edit_lib_get_image();
  std::printf("library: %d folder%s, %u bytes\n", im.bank_count, im.bank_count == 1 ? "" : "s",
              edit_lib_file_size(im.bank_count));
  for (int b = 0; b < im.bank_count; b++)
    for (int j = 0; j < EDIT_LIB_ENTRIES; j++) {
      if (!im.banks[b].used[j]) continue;
      const EditLibEntry& e = im.banks[b].entries[j];
      EditEntryChart c;
      bool ok = edit_entry_chart(e.header, e.data, &c);
      std::printf("folder %d entry %2d \"%s\" style %d song %d rows %u flags %d%s\n", b, j, entry_name(e).c_str(),
                  edit_entry_style(e.header), static_cast<s16>(e.header.verm_num), ok ? c.steps : 0, e.header.flags,
                  ok ? "" : " damaged");
    }
  return 0;
}

int cmd_dump() {
  std::string why;
  if (!read_library(&why) || !slot_in_library(&why)) return fail(why);
  const EditLibBank& b = edit_lib_get_image()->banks[g_opt.folder];
  if (!b.used[g_opt.entry]) return fail("the entry is free");
  const EditLibEntry& e = b.entries[g_opt.entry];
  EditEntryChart c;
  if (!edit_entry_chart(e.header, e.data, &c)) return fail("the chart is damaged");
  std::printf("name \"%s\" size %u style %d song %d flags %d title %s rows %u\n", entry_name(e).c_str(),
              e.header.size, e.header.style, static_cast<s16>(e.header.verm_num), e.header.flags,
              c.block ? reinterpret_cast<const char*>(e.data + 12) : "-", c.steps);
  for (u32 r = 0; r < c.steps; r++) {
    u8 st = e.data[c.block + r], fr = c.freezes ? e.data[c.block + c.steps + r] : 0;
    if (st != 0 || fr != 0) std::printf("row %4u %02x %02x\n", r, st, fr);
  }
  return 0;
}

int cmd_store() {
  char name[EDIT_NAME_LEN];
  if (!padded_name(g_opt.name, name)) return fail("a name is 1 to 8 of A-Z 0-9 ! & @ $ % ( ) - = # _ . + and blank");
  std::vector<u8> chart;
  if (!host_file_read(g_opt.chart, &chart)) return fail("cannot read " + g_opt.chart);
  // The stored form: the header, N step bytes, N freeze bytes.
  if (chart.size() < sizeof(EditSeqHeader)) return fail(g_opt.chart + " is no stored chart");
  EditSeqHeader h;
  std::memcpy(&h, chart.data(), sizeof h);
  EditEntryChart c;
  std::vector<u8> data(EDIT_ENTRY_DATA, 0);
  u32 body = static_cast<u32>(chart.size() - sizeof h);
  if (body > EDIT_ENTRY_DATA) return fail(g_opt.chart + " is no stored chart");
  std::memcpy(data.data(), chart.data() + sizeof h, body);
  if (!edit_entry_chart(h, data.data(), &c) || c.block + c.steps * (c.freezes ? 2 : 1) != body ||
      edit_entry_style(h) == EDIT_STYLE_FOREIGN)
    return fail(g_opt.chart + " is no stored chart");

  std::string why;
  if (!mc_card_formatted(g_opt.card) && !mc_card_format(g_opt.card, &why)) return fail(why);
  if (!mc_card_read(g_opt.card, k_data, &chart)) {
    edit_lib_reset();
  } else if (!read_library(&why)) {
    return fail(why);
  }
  EditLibImage& im = *edit_lib_get_image();
  if (g_opt.folder == im.bank_count && im.bank_count < EDIT_LIB_BANKS) im.bank_count++;
  if (!slot_in_library(&why)) return fail(why);
  EditLibBank& b = im.banks[g_opt.folder];
  EditLibEntry& e = b.entries[g_opt.entry];
  std::memset(&e, 0, sizeof e);
  b.used[g_opt.entry] = 1;
  std::memcpy(e.name, name, EDIT_NAME_LEN);
  e.header = h;
  std::memcpy(e.data, data.data(), EDIT_ENTRY_DATA);
  if (!write_library()) return fail("cannot write the library to " + g_opt.card);
  std::printf("stored \"%.8s\" in folder %d entry %d\n", name, g_opt.folder, g_opt.entry);
  return 0;
}

int cmd_export() {
  std::string why;
  if (!read_library(&why) || !slot_in_library(&why)) return fail(why);
  EditLibWork& l = *edit_lib_get_work();
  l.bank = static_cast<u8>(g_opt.folder);
  l.dst_entry = static_cast<u8>(g_opt.entry);
  edit_export_name_from_target();
  if (!g_opt.as.empty()) {
    char name[EDIT_NAME_LEN];
    if (!padded_name(g_opt.as, name)) return fail("a name is 1 to 8 of A-Z 0-9 ! & @ $ % ( ) - = # _ . + and blank");
    std::memset(l.export_name, 0, sizeof l.export_name);
    std::memcpy(l.export_name, name, EDIT_NAME_LEN);
  }
  if (!edit_export_build()) return fail("the entry is free or its chart damaged");
  if (!edit_name_chars_ok(l.export_name, sizeof l.export_name)) return fail("the chart's name cannot name a save");
  std::string folder = std::string(EDIT_SIBLING_PREFIX) + l.export_name;
  mc_card_mkdir(g_opt.card, {folder});
  if (!mc_card_write(g_opt.card, {folder, folder}, std::vector<u8>(l.export_image, l.export_image + EDIT_ENTRY_DATA)))
    return fail("cannot write " + folder);
  std::printf("exported as \"%s\"\n", folder.c_str());
  return 0;
}

int cmd_import() {
  char save[EDIT_NAME_LEN + 1] = {};
  if (g_opt.save.size() > EDIT_NAME_LEN) return fail("no such save");
  std::memcpy(save, g_opt.save.data(), g_opt.save.size());
  if (!edit_name_chars_ok(save, sizeof save)) return fail("no such save");
  std::string folder = std::string(EDIT_SIBLING_PREFIX) + save;
  std::vector<u8> image;
  if (!mc_card_read(g_opt.card, {folder, folder}, &image)) return fail("no save \"" + folder + "\"");
  if (image.size() != EDIT_ENTRY_DATA) return fail("the save is damaged");
  std::string why;
  if (!read_library(&why) || !slot_in_library(&why)) return fail(why);
  EditLibWork& l = *edit_lib_get_work();
  std::memcpy(l.export_image, image.data(), EDIT_ENTRY_DATA);
  std::memset(l.save_name, 0, sizeof l.save_name);
  std::memcpy(l.save_name, save, EDIT_NAME_LEN);
  l.bank = static_cast<u8>(g_opt.folder);
  l.cursor_col = static_cast<u8>(g_opt.entry / 10);
  l.cursor_row = static_cast<u8>(g_opt.entry % 10);
  if (!edit_import_store()) return fail("the save is damaged");
  if (!write_library()) return fail("cannot write the library to " + g_opt.card);
  std::printf("imported \"%s\" into folder %d entry %d\n", save, g_opt.folder, g_opt.entry);
  return 0;
}

void slot_options(CLI::App& app) {
  cli_number(app, "--folder", g_opt.folder, "the library folder, 0-4 (default 0)", 0, EDIT_LIB_BANKS - 1);
  cli_number(app, "--entry", g_opt.entry, "the entry in the folder, 0-29 (default 0)", 0, EDIT_LIB_ENTRIES - 1);
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Shows, fills and exchanges the edit library of a host memory-card folder.", "edlib"};
  cli_setup(app);
  CLI::App* info = app.add_subcommand("info", "list the library's folders and charts");
  CLI::App* dump = app.add_subcommand("dump", "print one chart's header and rows");
  CLI::App* store = app.add_subcommand("store", "store a chart that edchart wrote with --out");
  CLI::App* exp = app.add_subcommand("export", "write a chart of the library as a sibling save");
  CLI::App* imp = app.add_subcommand("import", "store a sibling save's chart in the library");
  for (CLI::App* sub : {info, dump, store, exp, imp}) {
    cli_setup(*sub);
    sub->add_option("--card", g_opt.card, "the host card folder")->type_name("DIR")->required();
  }
  for (CLI::App* sub : {dump, store, exp, imp}) slot_options(*sub);
  store->add_option("--name", g_opt.name, "the chart's name, 1-8 characters")->type_name("NAME")->required();
  store->add_option("chart", g_opt.chart, "the chart file")->type_name("CHART")->required();
  exp->add_option("--as", g_opt.as, "the save's name (default the chart's)")->type_name("NAME");
  imp->add_option("--save", g_opt.save, "the save's name after its prefix")->type_name("NAME")->required();
  app.require_subcommand(1);
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  edit_lib_reset();
  if (info->parsed()) return cmd_info();
  if (dump->parsed()) return cmd_dump();
  if (store->parsed()) return cmd_store();
  if (exp->parsed()) return cmd_export();
  return cmd_import();
}
