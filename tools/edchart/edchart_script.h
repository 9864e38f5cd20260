// edchart's scripts: one editor operation a line, read and checked before
// the game starts, and run on the editor's chart.
#pragma once

#include <string>
#include <vector>

struct EdOp {
  std::string word; // the operation
  int a = 0, b = 0; // its numbers
  std::string text; // the line as written
};

// Reads a script: false with a message naming the line when a line is
// wrong.
bool ed_script_read(const std::string& text, std::vector<EdOp>* ops, std::string* error);
// Runs one operation as the sequence editor would, then the per-frame
// freeze repair and recount; prints its result.
void ed_script_run(const EdOp& op);
