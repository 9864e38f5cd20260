// mkcourses: the course catalogue compiled into the game's course table,
// and the course picture files drawn from it.
//
//   mkcourses --courses FILE --songs DIR [--table FILE] [--pictures DIR]
//             [--preview DIR] [--list]
//
// --table writes the C++ source of the course table (course_list); the
// game compiles it like the song table. --pictures writes course_lives.bin,
// course_nonstop.bin and course_workout.bin: each an {size, offset} table
// of the name plates and the random-course picture at its start, and a
// second table 2,048 bytes in of the banners (offsets from that table).
// --list prints one line per course. A stage whose song is missing, lacks
// a chart its kinds name, plays twice in its course, or is locked in a
// course that is always available, is refused.
#include "host/cli.h"
#include "platform/le.h"
#include "render/tcb/tcb.h"
#include "tools/lz/lz_encode.h"
#include "tools/mkcourses/courses.h"
#include "tools/pic/pic.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "mkcourses: %s\n", what.c_str());
  std::exit(1);
}

std::string table_source(const std::vector<CourseDef>& courses) {
  std::ostringstream o;
  o << "// The course table, written by mkcourses from the course catalogue.\n"
       "#include \"src/AM/q840/play/onimode.h\"\n\n"
       "oni_course course_list[ONI_COURSE_MAX] = {\n";
  for (const CourseDef& c : courses) {
    o << "  // " << c.id << " " << (c.name.empty() ? "(empty)" : c.name) << "\n";
    o << "  {" << c.slots << ", " << c.slots << ", " << c.unlock << ", " << c.order << ", " << c.life << ", " << c.flag
      << ", " << c.play << ", " << c.steps << ", " << c.steps << ", {";
    for (const StageDef& s : c.stages) {
      o << "\n    {" << s.verm << ", 0x" << std::hex << (s.kind0 | s.kind1 << 4) << std::dec << ", " << s.turn << ", "
        << s.unseen << ", " << s.add_life << ", " << s.hidden << ", " << s.little << ", 0, 0, " << s.boost << ", "
        << s.speed << ", " << s.reverse << ", 1, 1, 0, " << s.dark << ", 0},";
    }
    o << "}},\n";
  }
  o << "};\n";
  return o.str();
}

void write_file(const std::string& path, const std::vector<u8>& bytes) {
  if (!pic_file_write(path, bytes)) fail("cannot write " + path);
}

// The picture file of one course range: the plates and the random picture
// in the first table, the banners in the second.
std::vector<u8> picture_file(const std::vector<CourseDef>& courses, int first, int count, const std::string& kind,
                             const std::string& preview) {
  std::vector<std::vector<u8>> plates, banners;
  for (int i = 0; i < count; i++) {
    const CourseDef& c = courses[static_cast<size_t>(first - 1 + i)];
    Pic plate = course_plate(c), banner = course_banner(c);
    plates.push_back(lzb_encode(pic_tcb_from(plate, TCB_T8)));
    banners.push_back(lzb_encode(pic_tcb_from(banner, TCB_T8)));
    if (!preview.empty()) {
      std::string err;
      pic_png_write(preview + "/plate" + std::to_string(c.id) + ".png", plate, &err);
      pic_png_write(preview + "/banner" + std::to_string(c.id) + ".png", banner, &err);
    }
  }
  Pic random_plate = course_random_plate(kind), random_banner = course_random_banner(kind);
  plates.push_back(lzb_encode(pic_tcb_from(random_plate, TCB_T8)));
  banners.push_back(lzb_encode(pic_tcb_from(random_banner, TCB_T8)));
  if (!preview.empty()) {
    std::string err;
    pic_png_write(preview + "/random_" + kind + ".png", random_plate, &err);
    pic_png_write(preview + "/random_banner_" + kind + ".png", random_banner, &err);
  }
  const u32 entries = static_cast<u32>(plates.size());
  std::vector<u8> out(COURSE_BANNER_TABLE + 8 * entries, 0);
  auto append = [&](const std::vector<u8>& pic) {
    while (out.size() % 16) out.push_back(0);
    u32 at = static_cast<u32>(out.size());
    out.insert(out.end(), pic.begin(), pic.end());
    return at;
  };
  for (u32 k = 0; k < entries; k++) {
    u32 at = append(plates[k]);
    le_put32(out.data() + 8 * k, static_cast<u32>(plates[k].size()));
    le_put32(out.data() + 8 * k + 4, at);
  }
  for (u32 k = 0; k < entries; k++) {
    u32 at = append(banners[k]);
    le_put32(out.data() + COURSE_BANNER_TABLE + 8 * k, static_cast<u32>(banners[k].size()));
    le_put32(out.data() + COURSE_BANNER_TABLE + 8 * k + 4, at - COURSE_BANNER_TABLE);
  }
  while (out.size() % 2048) out.push_back(0);
  return out;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Compiles the course catalogue into the course table and draws the course pictures.", "mkcourses"};
  cli_setup(app);
  std::string courses_file, songs_dir, table, pictures, preview;
  bool list = false;
  app.add_option("--courses", courses_file, "the course catalogue")->type_name("FILE")->required();
  app.add_option("--songs", songs_dir, "the folder of the song sources")->type_name("DIR")->required();
  app.add_option("--table", table, "the course table's C++ source to write")->type_name("FILE");
  app.add_option("--pictures", pictures, "folder for the three course picture files")->type_name("DIR");
  app.add_option("--preview", preview, "folder for PNG views of the pictures")->type_name("DIR");
  app.add_flag("--list", list, "print one line per course");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;

  std::string err;
  std::vector<CourseSong> songs;
  if (!course_songs_read(songs_dir, &songs, &err)) fail(err);
  std::ifstream in(courses_file);
  if (!in) fail("cannot read " + courses_file);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<CourseDef> courses;
  if (!courses_parse(text.str(), songs, &courses, &err)) fail(courses_file + ": " + err);

  if (list)
    for (const CourseDef& c : courses) std::printf("%s\n", course_line(c).c_str());
  if (!table.empty()) {
    std::ofstream out(table);
    out << table_source(courses);
    if (!out) fail("cannot write " + table);
  }
  if (!preview.empty()) fs::create_directories(preview);
  if (!pictures.empty()) {
    fs::create_directories(pictures);
    write_file(pictures + "/course_lives.bin", picture_file(courses, 1, 15, "lives", preview));
    write_file(pictures + "/course_nonstop.bin", picture_file(courses, 16, 15, "nonstop", preview));
    write_file(pictures + "/course_workout.bin", picture_file(courses, 31, 6, "workout", preview));
  }
  return 0;
}
