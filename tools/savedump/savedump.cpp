// savedump: prints every field of a system save data image by name, one
// field (or one row of a table) per line.
//
//   savedump --default   the image the system builds at power-on
//   savedump FILE        a system data file copied from a memory card
//
// A file whose length is not that of the record is reported and not read.
// The layout is the game's own record (data/savedata.h).
#include "data/savedata.h"
#include "host/cli.h"                  // the command line
#include "platform/hostio/host_file.h" // host_file_read

#include <cstdio>  // printf, fprintf
#include <cstring> // memcpy
#include <string>
#include <vector>

namespace {

// Each element is widened to long long, so one format serves every integer width and a byte-sized
// field prints as a number, not as a character. The caller vouches that v has at least n elements;
// n = 0 prints the name and "=" alone.
template <typename T>
void values(const char* name, const T* v, int n) {
  std::printf("%s =", name);
  for (int i = 0; i < n; i++) std::printf(" %lld", static_cast<long long>(v[i]));
  std::printf("\n");
}

// Takes the field by value and passes the address of that copy as a table of one, so single fields
// and tables share one line format. An array field must go to values instead: here it would decay
// to a pointer, which the cast to long long does not compile for.
template <typename T>
void value(const char* name, T v) {
  values(name, &v, 1);
}

// Builds the label of a table row: at("MRecord", 3, "Score") gives "MRecord[3].Score", and without
// a field "MRecord[3]". Callers pass c_str() of the temporary straight into a print call, which is
// fine because it lives until that statement ends; a pointer kept longer would dangle.
std::string at(const char* base, int i, const char* field = nullptr) {
  std::string s = std::string(base) + "[" + std::to_string(i) + "]";
  if (field != nullptr) s += std::string(".") + field;
  return s;
}

// Prints exactly n bytes and does not stop at a zero, so the text needs no terminator and bytes
// after a zero still show. The bytes 41 00 22 come out as "A\x00\x22": escaping the quote and the
// backslash keeps the output unambiguous, and escaping control codes keeps it on one line.
void chars(const char* name, const char* v, int n) {
  std::printf("%s = \"", name);
  for (int i = 0; i < n; i++) {
    // Where plain char is signed, a byte such as E9 would be negative and print as FFFFFFE9; as
    // unsigned it prints as E9.
    unsigned char c = static_cast<unsigned char>(v[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
      std::printf("%c", c);
    else
      std::printf("\\x%02X", c);
  }
  std::printf("\"\n");
}

void header(const _KMBCommonHeader& h) {
  value("CommonHeader.Type", h.Type);
  value("CommonHeader.Platform", h.Platform);
  value("CommonHeader.Hardware", h.Hardware);
  value("CommonHeader.Version", h.Version);
  value("CommonHeader.Area", h.Area);
  value("CommonHeader.tmp", h.tmp);
  value("CommonHeader.title", h.title);
  values("CommonHeader.t_info", h.t_info, 2);
}

void option(const _tag_cKMB8Option& o) {
// The macros make the label and the access from the same word, so a printed name cannot drift from
// the field it shows. Both rely on the parameter being called o, and are undefined at the end so
// that they stay inside this function.
#define OPT(f) value("Option." #f, o.f)
#define OPTS(f, n) values("Option." #f, o.f, n)
  // Arrays go through OPTS even when they hold one element, as pad_sound does, since OPT takes
  // only single values.
  OPT(Sound); OPT(Voice); OPT(Timing); OPTS(pad_sound, 1);
  OPTS(EditKey, 24); OPTS(KeyConfig, 4);
  OPT(DModeSet); OPT(Vibration); OPT(DPlay); OPTS(pad_cont, 1);
  OPT(AutoSave); OPT(FolderLoad); OPTS(pad_mc, 2);
  OPT(Level); OPTS(MaxStage, 3); OPT(GameOver); OPT(TimeLimit); OPT(EventMode);
  OPT(DefaultDifficulty); OPTS(pad_game, 8);
  OPT(BgEffect); OPT(BgBright); OPT(DangerDisplay); OPT(StepMarkColor);
  OPT(screen_x); OPT(screen_y); OPT(FlickerFree); OPTS(pad_graphic, 1);
  OPT(DietMeasure); OPT(DietDisplay); OPT(DietTime); OPT(DietPlayDefault); OPT(DietWeightUnit);
  OPTS(pad_diet, 3);
  OPT(Language); OPTS(pad_lang, 7);
  OPT(DollDisp); OPTS(DollChara, 3); OPT(DollGuestNum); OPT(DollSelect); OPTS(pad, 2);
#undef OPT
#undef OPTS
}

// Serves two tables of the record, MRecord and mg_solo_MRecord; base is only the label. Both must
// have SAVE_SONG_ROWS rows, since the length is not passed in.
void song_records(const char* base, const _tag_cKMB8Record1* rows) {
  for (int i = 0; i < SAVE_SONG_ROWS; i++) {
    const _tag_cKMB8Record1& r = rows[i];
    values(at(base, i, "Score").c_str(), r.Score, SAVE_SLOTS);
    values(at(base, i, "Bonus").c_str(), r.Bonus, SAVE_SLOTS);
    value(at(base, i, "nPlayed").c_str(), r.nPlayed);
    value(at(base, i, "LinkNum").c_str(), r.LinkNum);
    values(at(base, i, "Combo").c_str(), r.Combo, SAVE_SLOTS);
    values(at(base, i, "ComboMax").c_str(), r.ComboMax, SAVE_SLOTS);
    values(at(base, i, "Level").c_str(), r.Level, SAVE_SLOTS);
    values(at(base, i, "pad").c_str(), r.pad, 2);
  }
}

// The row count is a parameter because the two tables that share this row type differ in length:
// 15 for OniRecord, 30 for NonstopRecord.
void course_records(const char* base, const _tag_cKMB8OniRecord1* rows, int n) {
  for (int i = 0; i < n; i++) {
    const _tag_cKMB8OniRecord1& r = rows[i];
    values(at(base, i, "Time").c_str(), r.Time, 2);
    values(at(base, i, "Score").c_str(), r.Score, 2);
    values(at(base, i, "Combo").c_str(), r.Combo, 2);
    values(at(base, i, "Stage").c_str(), r.Stage, 2);
    values(at(base, i, "Miss").c_str(), r.Miss, 2);
    values(at(base, i, "AllStage").c_str(), r.AllStage, 2);
    values(at(base, i, "Level").c_str(), r.Level, 2);
    value(at(base, i, "is_first_clear").c_str(), r.is_first_clear);
    values(at(base, i, "is_full_combo_flag").c_str(), r.is_full_combo_flag, 2);
    value(at(base, i, "pad").c_str(), r.pad);
    values(at(base, i, "ClearNum").c_str(), r.ClearNum, 2);
    values(at(base, i, "pad2").c_str(), r.pad2, 2);
  }
}

void course_orders(const char* base, const oni_course* rows) {
  for (int i = 0; i < 3; i++) {
    const oni_course& c = rows[i];
    value(at(base, i, "course_allnum").c_str(), c.course_allnum);
    value(at(base, i, "course_defnum").c_str(), c.course_defnum);
    value(at(base, i, "avairable_level").c_str(), c.avairable_level);
    value(at(base, i, "order").c_str(), c.order);
    value(at(base, i, "start_life").c_str(), c.start_life);
    value(at(base, i, "flag").c_str(), c.flag);
    value(at(base, i, "stage").c_str(), c.stage);
    value(at(base, i, "single_steps").c_str(), c.single_steps);
    value(at(base, i, "double_steps").c_str(), c.double_steps);
    // All ONI_STAGE_MAX entries are printed whatever the course's own counts say, so entries
    // beyond the course's length show too.
    for (u32 k = 0; k < ONI_STAGE_MAX; k++) {
      const oni_mode& m = c.mode[k];
      // The dot is part of the second base, as at() adds one only before a field: the result reads
      // like "oni_order[1].mode[4]".
      std::string name = at(base, i) + at(".mode", static_cast<int>(k));
      // The names in the format and the arguments below are matched by position alone, 17 of each
      // after the label. A field added or moved in one must be added or moved in the other, or the
      // values print under the wrong names.
      std::printf("%s = link_num %u seq_kind %u seq_transfer %u sp_music %u add_life %u hidden %u "
                  "thinout %u free %u soft %u boost %u speed %u scroll %u freeze %u vivid %u "
                  "anime %u dark %u pad %u\n",
                  name.c_str(), m.link_num, m.seq_kind, m.seq_transfer, m.sp_music, m.add_life,
                  m.hidden, m.thinout, m.free, m.soft, m.boost, m.speed, m.scroll, m.freeze,
                  m.vivid, m.anime, m.dark, m.pad);
    }
  }
}

void endless(const _EDSSAVE_W& e) {
  for (int r = 0; r < 2; r++) {
    // The two arrays run in parallel: index s picks both the table and its label, so their order
    // must agree. Labels come out like "EdsRecords.reg[0].p_double[2].score".
    const _EDSS_DATA_W* sets[2] = {e.reg[r].p_single, e.reg[r].p_double};
    const char* set_names[2] = {"p_single", "p_double"};
    for (int s = 0; s < 2; s++)
      for (int k = 0; k < 3; k++) {
        std::string base = at("EdsRecords.reg", r) + "." + at(set_names[s], k);
        const _EDSS_DATA_W& d = sets[s][k];
        values((base + ".score").c_str(), d.score, 2);
        value((base + ".combo").c_str(), d.combo);
        value((base + ".stage").c_str(), d.stage);
      }
  }
  values("EdsRecords.PlayFlag", e.PlayFlag, 128);
}

void challenge(const ChalSaveData& c) {
  value("challenge.appear", c.appear);
  value("challenge.ending_flag", c.ending_flag);
  value("challenge.help_count", c.help_count);
  value("challenge.pad", c.pad);
  value("challenge.bonus_count", c.bonus_count);
  values("challenge.dummy", c.dummy, 2);
  for (int i = 0; i < 100; i++) {
    const ChalSubjectRecord& s = c.subject[i];
    std::printf("%s = state %u perfect %u play_count %u play_time %u clear_count %u "
                "first_clear_count %u first_clear_time %u\n",
                at("challenge.subject", i).c_str(), s.state, s.perfect, s.play_count, s.play_time,
                s.clear_count, s.first_clear_count, s.first_clear_time);
  }
}

void diet_records(const _tag_cDietCalorieRecord* rows) {
  for (int p = 0; p < 2; p++) {
    const _tag_cDietCalorieRecord& d = rows[p];
    std::string base = at("diet_calorie_record", p);
    values((base + ".program_calorie").c_str(), d.program_calorie, 6);
    values((base + ".program_play_count").c_str(), d.program_play_count, 6);
    // Two passes over the songs, so all calorie rows come before all play count rows; each line
    // holds one song's five values.
    for (int s = 0; s < SAVE_SONG_ROWS; s++)
      values((base + at(".song_calorie", s)).c_str(), d.song_calorie[s], 5);
    for (int s = 0; s < SAVE_SONG_ROWS; s++)
      values((base + at(".song_play_count", s)).c_str(), d.song_play_count[s], 5);
  }
}

// The loops all have fixed bounds and chars escapes line breaks, so each image gives the same
// lines in the same order whatever it holds. Two dumps can therefore be compared line by line.
void dump(const _tag_cKMB8SaveData& d) {
  header(d.CommonHeader);
  option(d.Option);
  song_records("MRecord", d.MRecord);
  values("InfoData.Information", d.InfoData.Information, 256);
  values("InfoData.UnlockedNum", d.InfoData.UnlockedNum, 256);
  value("InfoData.unum", d.InfoData.unum);
  values("InfoData.pad", d.InfoData.pad, 12);
  value("nMusic", d.nMusic);
  value("nBoot", d.nBoot);
  values("nPlayerType", d.nPlayerType, 3);
  values("nDifficulty", d.nDifficulty, 5);
  values("nwork", d.nwork, 3);
  values("LessonWork", d.LessonWork, 32);
  course_records("OniRecord", d.OniRecord, 15);
  course_records("NonstopRecord", d.NonstopRecord, 30);
  value("popular.cur_c", d.popular.cur_c);
  value("popular.last_c", d.popular.last_c);
  for (int i = 0; i < 256; i++) values(at("popular.count", i).c_str(), d.popular.count[i], 4);
  for (int i = 0; i < SAVE_RANKINGS; i++) {
    // The name goes through chars with its length of 4, since a name filling all four bytes has no
    // terminator.
    chars(at("high_score", i, "name").c_str(), d.high_score[i].name, 4);
    value(at("high_score", i, "score").c_str(), d.high_score[i].score);
  }
  values("HideFlag", d.HideFlag, 3);
  values("HideNewFlag", d.HideNewFlag, 3);
  values("HideDoll", d.HideDoll, 2);
  values("HideNewDoll", d.HideNewDoll, 2);
  values("HideDollWk", d.HideDollWk, 4);
  endless(d.EdsRecords);
  challenge(d.challenge);
  course_orders("oni_order", d.oni_order);
  course_orders("nonstop_order", d.nonstop_order);
  course_orders("dietprogram_order", d.dietprogram_order);
  diet_records(d.diet_calorie_record);
  value("mg_run.record.time", d.mg_run.record.time);
  value("mg_run.record.bcd_time", d.mg_run.record.bcd_time);
  value("mg_run.record.bcd_type", d.mg_run.record.bcd_type);
  value("mg_run.record.fps", d.mg_run.record.fps);
  value("mg_run.record.pad", d.mg_run.record.pad);
  values("mg_run.pad", d.mg_run.pad, 8);
  value("nMusic_on_last_unlocked", d.nMusic_on_last_unlocked);
  value("eyetoy_option.depth", d.eyetoy_option.depth);
  value("eyetoy_option.pdf", d.eyetoy_option.pdf);
  value("eyetoy_option.frame", d.eyetoy_option.frame);
  value("eyetoy_option.bright", d.eyetoy_option.bright);
  value("mg_block.hi_score", d.mg_block.hi_score);
  value("mg_coco.hi_score", d.mg_coco.hi_score);
  value("mg_eat.hi_score", d.mg_eat.hi_score);
  song_records("mg_solo_MRecord", d.mg_solo_MRecord);
  for (int p = 0; p < 2; p++) {
    value(at("wk_save", p, "game_over").c_str(), d.wk_save[p].game_over);
    value(at("wk_save", p, "calorie_check").c_str(), d.wk_save[p].calorie_check);
    values(at("wk_save", p, "pad").c_str(), d.wk_save[p].pad, 2);
  }
  // The last four bytes of the record are reached by offset from its end, through a byte pointer
  // so that the arithmetic counts bytes. If a field is ever put at the end of the record, this
  // line would print its bytes as padding.
  const u8* raw = reinterpret_cast<const u8*>(&d);
  values("padding", raw + SAVE_DATA_SIZE - 4, 4);
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Prints every field of a system save data image by name, one field (or one row of a table) per line.",
               "savedump"};
  cli_setup(app);
  bool defaults = false;
  std::string path;
  app.add_flag("--default", defaults, "print the image the system builds at power-on");
  app.add_option("FILE", path, "a system data file copied from a memory card");
  // A status of zero or more ends the program with that exit code; a negative one means carry on.
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  // Refuses both and neither: with --default and a FILE both sides are true, with nothing given
  // both are false. An empty FILE argument counts as none.
  if (defaults == !path.empty()) return cli_refuse(app, "give --default or a FILE");
  if (defaults) {
    // Must run before the dump, which reads the global SaveData that this call sets up.
    savedata_set_default();
    dump(SaveData);
    return 0;
  }
  const char* file = path.c_str();
  std::vector<u8> bytes;
  // Errors go to stderr, so stdout carries nothing but the dump.
  if (!host_file_read(file, &bytes)) {
    std::fprintf(stderr, "savedump: %s: cannot be read\n", file);
    return 1;
  }
  // The length must match exactly before the copy below: a shorter file would make memcpy read
  // past the end of the buffer, and a longer one would lose its tail unnoticed.
  if (bytes.size() != SAVE_DATA_SIZE) {
    std::fprintf(stderr, "savedump: %s: %zu bytes, %s than a system data file (%u bytes); not read\n",
                 file, bytes.size(), bytes.size() < SAVE_DATA_SIZE ? "shorter" : "longer",
                 SAVE_DATA_SIZE);
    return 1;
  }
  // Static, so the whole record does not have to fit on the stack.
  static _tag_cKMB8SaveData image;
  // The bytes are taken as they lie, in the host's byte order and the struct's layout. No field is
  // checked or converted, so odd values print as they stand in the file.
  std::memcpy(&image, bytes.data(), SAVE_DATA_SIZE);
  dump(image);
  return 0;
}
