// The workout strings: nine strings by language, six languages a row, the
// Japanese column empty. Texts are ISO 8859-1.
#include "src/CS/diet/wkout_lang/wkout_lang.h"

#include "data/savedata.h" // sys_get_language
#include "src/CS/lang/lang.h"

namespace {

// Finds a workout string in a flat table with one row per string and one column per language, so
// the rows must keep the order of the WKOUT_STR_ values. The "E" after \xC9 is a separate literal
// because a hex escape would take it in as another digit.
const char* const string_tbl[WKOUT_STR_COUNT * LANG_COUNT] = {
    "", "ERASE", "EFFACER", "L\xD6SCHEN", "CANCELLA", "BORRAR",
    "", "EXIT", "QUITTER", "BEENDEN", "ESCI", "SALIR",
    "", "NO DATA", "PAS DONN\xC9" "E", "OHNE DATEN", "NO DATI", "SIN DATOS",
    "", "Clear 1P side.", "Terminer c\xF4t\xE9 J1.", "1 Sp. Seite l\xF6schen.", "Azzerare lato 1P.", "Borrar el lado 1J.",
    "", "Clear 2P side.", "Terminer c\xF4t\xE9 J2.", "2 Sp. Seite l\xF6schen.", "Azzerare lato 2P.", "Borrar el lado 2J.",
    "", "OK?", "OK ?", "OK?", "Va bene?", "\xBFVale?",
    "", "YES", "OUI", "JA", "S\xCC", "S\xCD",
    "", "NO", "NON", "NEIN", "NO", "NO",
    "", "Cleared.", "Termin\xE9.", "Gel\xF6scht.", "Azzerato.", "Borrado.",
};

} // namespace

const char* WkoutGetString4Lang(int n) {
  int lang = sys_get_language();
  if (n < 0 || n >= WKOUT_STR_COUNT || lang < 0 || lang >= LANG_COUNT) return "";
  // WKOUT_STR_YES (6) in language 2 reads entry 6 * 6 + 2 = 38, "OUI".
  return string_tbl[n * LANG_COUNT + lang];
}
