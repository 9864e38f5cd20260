// The language names: one row per named language, one column per language
// of the text. The Japanese column is romanised, since the system fonts
// draw single-byte text only. Texts are ISO 8859-1.
#include "src/CS/lang/lang.h"

namespace {

const char* const mesLanguage[LANG_COUNT][LANG_COUNT] = {
    {"NIHON-GO", "JAPANESE", "JAPANESE", "JAPANESE", "JAPANESE", "JAPANESE"},
    {"EI-GO", "ENGLISH", "ANGLAIS", "ENGLISCH", "INGLESE", "INGL\xC9S"},
    {"FURANSU-GO", "FRENCH", "FRANCAIS", "FRANZ\xD6SISCH", "FRANCESE", "FRANC\xC9S"},
    {"DOITSU-GO", "GERMAN", "ALLEMAND", "DEUTSCH", "TEDESCO", "ALEM\xC1N"},
    {"ITARIA-GO", "ITALIAN", "ITALIEN", "ITALIENISCH", "ITALIANO", "ITALIANO"},
    {"SUPEIN-GO", "SPANISH", "ESPAGNOL", "SPANISCH", "SPAGNOLO", "ESPA\xD1OL"},
};

int lang_index(int n) { return n < 0 || n >= LANG_COUNT ? 1 : n; }

} // namespace

const char* mesGetLanguage01(int text, int named) { return mesLanguage[lang_index(named)][lang_index(text)]; }
