// mktrain: the training pack (data-pack file 451, LZ-B coded): the 36
// pictures at their fixed offsets, the edit message block the card jobs
// and the yes/no prompt take their texts from, and the text lines (help
// texts 0-46, card messages 1-7, pop-up help 0-4) from
// content/training/texts.txt; with --preview, PNG views of the pictures.
//
// The build stops when a picture outgrows its place, a text line its 256
// bytes, or the coded pack its 217 sectors.
#include "host/cli.h"

#include "edit/edit_msg.h" // edit_msg_block_build, EDIT_MSG_BLOCK
#include "tools/lz/lz_encode.h"
#include "tools/mktrain/mktrain.h"
#include "train/train.h" // the pack's layout

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "mktrain: %s\n", message.c_str());
  std::exit(1);
}

// The text source: lines "N: text", a '#' ending each display line; blank
// lines and lines starting with ';' are skipped.
void read_texts(const std::string& path, std::vector<u8>* block) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<bool> seen(TRAIN_TEXT_LINES, false);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    if (line.empty() || line[0] == ';') continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos) fail(path + ":" + std::to_string(number) + ": no 'N:' before the text");
    int n = std::atoi(line.substr(0, colon).c_str());
    std::string text = line.substr(colon + 1);
    while (!text.empty() && text[0] == ' ') text.erase(0, 1);
    if (n < 0 || n >= TRAIN_TEXT_LINES) fail(path + ":" + std::to_string(number) + ": line number out of range");
    if (text.empty() || text.back() != '#') fail(path + ":" + std::to_string(number) + ": a text ends with '#'");
    if (text.size() > TRAIN_TEXT_LINE) fail(path + ":" + std::to_string(number) + ": longer than 256 bytes");
    for (unsigned char c : text)
      if (c < 0x20 || c > 0x7E) fail(path + ":" + std::to_string(number) + ": only printable ASCII");
    std::copy(text.begin(), text.end(), block->begin() + static_cast<long>(n) * TRAIN_TEXT_LINE);
    seen[static_cast<size_t>(n)] = true;
  }
  for (int n = 0; n < TRAIN_TEXT_LINES; n++) {
    // Lines 47 and 55 + 5.. are never shown (message 0 shows nothing).
    bool needed = n != TRAIN_CARD_LINE && n < TRAIN_POPUP_LINE + 5;
    if (needed && !seen[static_cast<size_t>(n)]) fail(path + ": text line " + std::to_string(n) + " is missing");
  }
}

} // namespace

int main(int argc, char** argv) {
  std::string content, font20, out, preview;
  CLI::App app{"Builds the training pack: its pictures, the edit message block and the text lines.", "mktrain"};
  cli_setup(app);
  app.add_option("--content", content, "the training content folder (texts.txt)")->type_name("DIR")->required();
  app.add_option("--font20", font20, "the 20-dot font picture file")->type_name("FILE")->required();
  app.add_option("--out", out, "the pack file to write (LZ-B)")->type_name("FILE")->required();
  app.add_option("--preview", preview, "a folder for PNG views of the pictures")->type_name("DIR");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;

  std::vector<u8> font;
  if (!pic_file_read(font20, &font)) fail("cannot read " + font20);
  std::vector<u8> pack(TRAIN_PACK_BYTES, 0);
  for (int i = 0; i < TRAIN_PICTURES; i++) {
    TrainPicture p = train_picture(i, font);
    u32 at = train_picture_offsets[i];
    u32 next = i + 1 < TRAIN_PICTURES ? train_picture_offsets[i + 1] : TRAIN_PACK_TEXTBANK;
    if (p.tcb.size() > next - at)
      fail("picture " + std::to_string(i) + " is " + std::to_string(p.tcb.size()) + " bytes; its place holds " +
           std::to_string(next - at));
    std::copy(p.tcb.begin(), p.tcb.end(), pack.begin() + at);
    if (!preview.empty()) {
      std::string error;
      char name[32];
      std::snprintf(name, sizeof name, "/train_%02d.png", i);
      if (!pic_png_write(preview + name, p.view, &error)) fail(error);
    }
  }
  static_assert(TRAIN_PACK_TEXT - TRAIN_PACK_TEXTBANK == EDIT_MSG_BLOCK);
  edit_msg_block_build(pack.data() + TRAIN_PACK_TEXTBANK);
  std::vector<u8> lines(TRAIN_TEXT_LINES * TRAIN_TEXT_LINE, 0);
  read_texts(content + "/texts.txt", &lines);
  std::copy(lines.begin(), lines.end(), pack.begin() + TRAIN_PACK_TEXT);

  std::vector<u8> coded = lzb_encode(pack);
  if (coded.size() > TRAIN_PACK_SECTORS * 2048)
    fail("the coded pack is " + std::to_string(coded.size()) + " bytes, past its " +
         std::to_string(TRAIN_PACK_SECTORS) + " sectors");
  if (!pic_file_write(out, coded)) fail("cannot write " + out);
  std::printf("training pack: %zu bytes, %zu coded\n", pack.size(), coded.size());
  return 0;
}
