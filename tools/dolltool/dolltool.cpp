// dolltool: inspects the dancers' built files.
//
//   dolltool pack FILE                 a doll pack's items
//   dolltool chara FILE                a character pack: its picture, and per
//                                      object its part, regions, vertices,
//                                      faces and shared entries
//   dolltool motion FILE               a motion set: dances, motions, chains
//   dolltool motion FILE --name NAME --counter N
//                                      joint positions of motion NAME at play
//                                      counter N (1,024 a beat, 4,096 a bar)
#include "tools/mkdoll/mkdoll.h"

#include "host/cli.h"      // the command line
#include "platform/le.h"   // le_get16, le_get32
#include "render/tcb/tcb.h" // TCB_OFS_W, TCB_OFS_H

#include <cstdio>

namespace {

// Checks one built dancer file and prints its contents as text. main reads the whole file into
// memory and passes it to the show function for its kind, which runs the format's own checker
// before it follows any offset in the data. That order matters, because the code after the check
// reads tables and names straight from the bytes with no bounds tests of its own. Failures go
// through refuse, whose result of 1 becomes the exit status.
int refuse(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "dolltool: %s: %s\n", file.c_str(), why.c_str());
  return 1;
}

int show_pack(const std::string& file, const std::vector<u8>& d) {
  const char* why = nullptr;
  // The size limit is kept in sectors of 2,048 bytes, while the checker is given bytes.
  if (!doll_pack_check(d.data(), static_cast<u32>(d.size()), DOLL_CHARA_PACK_SECTORS * 2048, &why)) return refuse(file, why);
  for (u32 k = 0; k < DOLL_PACK_ITEMS; k++) {
    DollPackItem it = doll_pack_item(d.data(), k);
    // Item 0 is the motion set, so characters are shifted by one: item 5 is character 4. The
    // temporary string lives until the printf ends, which keeps its c_str valid.
    std::printf("item %2u  offset %7u  %6u bytes  %s\n", k, it.offset, it.size,
                k == 0 ? "motion set 0" : ("character " + std::to_string(k - 1)).c_str());
  }
  return 0;
}

int show_chara(const std::string& file, const std::vector<u8>& d) {
  std::vector<std::vector<u8>> items;
  std::string err;
  if (!doll_chara_items(d, &items, &err)) return refuse(file, err);
  // The first item is the picture and the second the model; the picture's size is read from its
  // own header fields.
  const std::vector<u8>& pict = items[0];
  const std::vector<u8>& m = items[1];
  const char* why = nullptr;
  if (!nmd_check(m.data(), static_cast<u32>(m.size()), 1, &why)) return refuse(file, why);
  std::printf("picture %u x %u, %zu bytes; model %zu bytes\n", le_get16(pict.data() + TCB_OFS_W),
              le_get16(pict.data() + TCB_OFS_H), pict.size(), m.size());
  u32 nobj = le_get32(m.data() + 8);
  int total = 0;
  std::printf("object part regions verts faces published copied\n");
  for (u32 o = 0; o < nobj; o++) {
    // An object entry holds the offset of its region table, counted from the end of the header,
    // and then the number of regions. NMD_HEADER is added here so that table counts from the start
    // of the model.
    u32 table = NMD_HEADER + le_get32(m.data() + NMD_HEADER + NMD_OBJECT * o);
    u32 n = le_get32(m.data() + NMD_HEADER + NMD_OBJECT * o + 4);
    u32 verts = 0, faces = 0, pub = 0, copied = 0;
    for (u32 r = 0; r < n; r++) {
      const u8* reg = m.data() + table + NMD_REGION * r;
      verts += le_get32(reg + 8);
      pub += le_get32(reg + 16);
      // Copied vertices are what remains of the region's vertices after the count at +12: 40 with
      // 31 there gives 9.
      copied += le_get32(reg + 8) - le_get32(reg + 12);
      faces += le_get32(reg + 44);
    }
    total += static_cast<int>(faces);
    // The part numbers sit at every second place from index 1, so object 3 takes index 7.
    std::printf("%6u %4u %7u %5u %5u %9u %6u\n", o, nmd_chara_lst[1][1 + 2 * o], n, verts, faces, pub, copied);
  }
  std::printf("%d faces in all\n", total);
  return 0;
}

int show_motion(const std::string& file, const std::vector<u8>& d, const std::string& name, long long counter) {
  const char* why = nullptr;
  if (!motset_check(d.data(), static_cast<u32>(d.size()), &why)) return refuse(file, why);
  if (!name.empty()) {
    u32 motion = 0;
    if (!doll_find_motion(d.data(), static_cast<u32>(d.size()), name, &motion)) return refuse(file, "no motion " + name);
    s32 last = doll_motion_frames(d.data(), motion);
    // A motion is stretched over one bar of 4,096 counts, whatever its length. With last = 60,
    // counter 5120 is 1024 into its bar and gives 1024 * 60 >> 12 = frame 15. The mask also brings
    // negative counters into the bar: -1 becomes 4095, which gives frame 59.
    s32 frame = static_cast<s32>(((counter & 4095) * last) >> 12);
    DollJoints j = doll_joints_at(d.data(), motion, frame);
    static const char* k_names[17] = {"root",    "waist",   "thigh L", "shin L",  "foot L", "thigh R",
                                      "shin R",  "foot R",  "chest",   "u.arm L", "f.arm L", "u.arm R",
                                      "f.arm R", "neck",    "hand L",  "hand R",  "head"};
    std::printf("%s frame %d of %d\n", name.c_str(), frame, last);
    // Only the hands and the head show a shape number, and joint q finds its own at change[q - 1].
    for (int q = 0; q < 17; q++)
      std::printf("%-8s %8.1f %8.1f %8.1f%s\n", k_names[q], j.p[q][0], j.p[q][1], j.p[q][2],
                  q > 0 && (q == 14 || q == 15 || q == 16) ? (" shape " + std::to_string(j.change[q - 1])).c_str() : "");
    return 0;
  }
  for (int i = 0; i < MOT_DANCES; i++) {
    u32 dir = le_get32(d.data() + 4 * i);
    // The file opens with one directory offset for each dance; 0 marks a dance this set lacks.
    if (dir == 0) continue;
    s32 n = static_cast<s16>(le_get16(d.data() + dir + 2));
    std::printf("%s: %d motions:", motset_dance_name[i], n);
    for (s32 e = 0; e < n; e++) {
      u32 ent = dir + MOT_DIR_HEADER + MOT_DIR_ENTRY * static_cast<u32>(e);
      // Both words of an entry, name and motion, are offsets from the directory. The motion's is
      // made absolute because doll_motion_frames takes it from the start of the file.
      u32 motion = dir + le_get32(d.data() + ent + 4);
      // doll_motion_frames gives the last frame's number, so the count shown is one more.
      std::printf(" %s/%d", reinterpret_cast<const char*>(d.data() + dir + le_get32(d.data() + ent)),
                  doll_motion_frames(d.data(), motion) + 1);
    }
    std::printf("\n");
    for (const MotsetChain& c : motset_dance_con) {
      // Chains are matched to dances by name, not by index, and dance 0 prints none.
      if (std::string(c.name) != motset_dance_name[i] || i == 0) continue;
      std::printf("  chains:");
      // Empty strings in the tail are unused places and are skipped.
      for (const char* t : c.tail)
        if (*t) std::printf(" %s", t);
      std::printf("\n");
    }
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Inspects the dancers' doll pack, character packs and motion sets.", "dolltool"};
  cli_setup(app);
  std::string kind, file, name;
  long long counter = 0;
  cli_choice<std::string>(app, "kind", kind, "what the file is",
                          {{"pack", "pack"}, {"chara", "chara"}, {"motion", "motion"}})
      ->required();
  app.add_option("file", file, "the file")->required();
  app.add_option("--name", name, "a motion of the set (with motion)")->type_name("NAME");
  app.add_option("--counter", counter, "the play counter (with --name)")->check(cli_range(-8192, 1 << 30));
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  std::vector<u8> d;
  if (!pic_file_read(file, &d)) return refuse(file, "cannot read");
  if (kind == "pack") return show_pack(file, d);
  if (kind == "chara") return show_chara(file, d);
  // Only the motion kind is left here, as cli_choice admits three words. The name and counter have
  // no effect on the other two.
  return show_motion(file, d, name, counter);
}
