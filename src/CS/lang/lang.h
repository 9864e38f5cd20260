// The names of the six languages, written in each of the six languages, for
// the screens that offer a choice of language.
#pragma once

// Languages: 0 Japanese, 1 English, 2 French, 3 German, 4 Italian, 5 Spanish.
constexpr int LANG_COUNT = 6;

// The name of language `named` as text of language `text` (ISO 8859-1);
// a number of 6 or more counts as 1.
const char* mesGetLanguage01(int text, int named);
