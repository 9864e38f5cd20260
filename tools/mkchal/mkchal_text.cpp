// The challenge messages: read from their source, checked against the
// boxes the screens draw them in, and laid out as the game's block.
#include "tools/mkchal/mkchal.h"

#include "platform/le.h"                // le_put32
#include "src/CS/challenge/chal_file.h" // the ids and boxes

#include <fstream>
#include <sstream>

namespace {

constexpr int CHAR_W = 11; // a line holds width / 11 characters

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> w;
  std::istringstream is(text);
  std::string s;
  while (is >> s) w.push_back(s);
  return w;
}

// A word's count as the game counts it: a full-width space is glued to
// every word but a text's last.
int count_of(const std::string& w, bool glued) { return static_cast<int>(w.size()) + (glued ? 2 : 0); }

// The widest value a versus escape can take: a level's name or a number.
std::string expand_widest(const std::string& text, const ChalTexts& t) {
  std::string widest_level;
  for (int id = CHAL_MSG_LEVEL_FIRST; id < CHAL_MSG_LEVEL_FIRST + 5; id++)
    if (t.text[id].size() > widest_level.size()) widest_level = t.text[id];
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '$' && i + 2 < text.size() && isdigit(static_cast<unsigned char>(text[i + 1])) &&
        isdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += text[i + 2] == '1' ? widest_level : "7,000,000";
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

} // namespace

int chal_text_lines(const std::string& text, int width) {
  std::vector<std::string> w = words_of(text);
  int per_line = width / CHAR_W, lines = 0, count = 0;
  for (size_t i = 0; i < w.size(); i++) {
    int c = count_of(w[i], i + 1 < w.size());
    if (lines == 0 || count + c > per_line) {
      lines++;
      count = c;
    } else {
      count += c;
    }
  }
  return lines;
}

bool chal_texts_read(const std::string& path, ChalTexts* out, std::string* err) {
  std::ifstream in(path);
  if (!in) {
    *err = path + ": cannot read";
    return false;
  }
  out->text.assign(CHAL_MESSAGES, std::string());
  std::vector<bool> seen(CHAL_MESSAGES, false);
  std::string line;
  for (int n = 1; std::getline(in, line); n++) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream is(line);
    int id = -1;
    if (!(is >> id) || id < 0 || id >= CHAL_MESSAGES) {
      *err = path + ":" + std::to_string(n) + ": a message id from 0 to " + std::to_string(CHAL_MESSAGES - 1);
      return false;
    }
    if (seen[id]) {
      *err = path + ":" + std::to_string(n) + ": message " + std::to_string(id) + " given twice";
      return false;
    }
    seen[id] = true;
    std::string text;
    std::getline(is, text);
    size_t b = text.find_first_not_of(' ');
    text = b == std::string::npos ? "" : text.substr(b);
    for (unsigned char ch : text)
      if (ch < 0x20 || ch > 0x7E) {
        *err = path + ":" + std::to_string(n) + ": only printable ASCII";
        return false;
      }
    out->text[id] = text;
  }
  return true;
}

bool chal_texts_check(const ChalTexts& t, std::string* err) {
  for (int id = 0; id < CHAL_MESSAGES; id++) {
    ChalMessageBox box = chal_message_box(id);
    if (box.width == 0) continue;
    const std::string& s = t.text[id];
    if (s.empty()) {
      *err = "message " + std::to_string(id) + " is missing";
      return false;
    }
    bool vs = id >= CHAL_MSG_VS_TASK_FIRST && id < CHAL_MSG_VS_TASK_FIRST + 7;
    std::string drawn = vs ? expand_widest(s, t) : s;
    int lines = chal_text_lines(drawn, box.width);
    for (const std::string& w : words_of(drawn))
      if (count_of(w, false) * CHAR_W > box.width) {
        *err = "message " + std::to_string(id) + ": the word \"" + w + "\" is wider than its box";
        return false;
      }
    if (lines > box.lines) {
      *err = "message " + std::to_string(id) + " takes " + std::to_string(lines) + " lines, its screen has " +
             std::to_string(box.lines);
      return false;
    }
  }
  return true;
}

std::vector<u8> chal_texts_block(const ChalTexts& t) {
  std::vector<u8> block(4 * CHAL_MESSAGES, 0);
  for (int id = 0; id < CHAL_MESSAGES; id++) {
    le_put32(block.data() + 4 * id, static_cast<u32>(block.size()));
    std::vector<std::string> w = words_of(t.text[id]);
    for (size_t i = 0; i < w.size(); i++) {
      block.insert(block.end(), w[i].begin(), w[i].end());
      if (i + 1 < w.size()) {
        // A full-width space (Shift-JIS 0x8140) shows the gap; the blank
        // after it is where the line may break.
        block.push_back(0x81);
        block.push_back(0x40);
        block.push_back(' ');
      }
    }
    block.push_back(0);
  }
  while (block.size() % 4) block.push_back(0);
  return block;
}
