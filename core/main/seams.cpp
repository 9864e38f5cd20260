// Each part above the play machine offers one install call that fills its
// own entries of the play machine's upward table; this is where they meet.
// A part not yet built keeps the table's stand-ins.
#include "core/main/seams.h"

#include "core/resident.h"                 // tex_bank_load
#include "edit/edit_card.h"                // the playable-edit table's services
#include "edit/edit_libscr.h"              // edit_libscr_seq_enter
#include "edit/edit_seq.h"                 // edit_seq_lib_screens_set, edit_seq_lanes_set
#include "select/msel_edit.h"              // msel_edit_lib_set
#include "src/AM/q840/disp/anime.h"        // play_anime_seam_install
#include "src/AM/q840/disp/bk.h"           // play_bk_seam_install
#include "src/AM/q840/disp/hud.h"          // play_hud_seam_install
#include "src/AM/q840/disp/lane.h"         // play_screen_seam_install, lane_reset_disp_nct
#include "src/AM/q840/disp/movie_ending.h" // movie_seam_install
#include "src/AM/q840/play/play_seam.h"    // play_seam_set
#include "src/CS/fe_flow.h"                // front_end_seam_install
#include "train/train.h"                   // train_seam_install

namespace {

// The spine's own entries: the texture-bank load.
void spine_seam_install() {
  PlaySeam s{};
  s.tex_bank_load = tex_bank_load;
  play_seam_set(s);
}

// The edit library's playable-edit table as the music select's edit data.
void edit_lib_services_install() {
  msel_edit_lib_set(MselEditLib{edit_play_list_names, edit_play_select_name, edit_play_count_u16, edit_play_load_bank,
                                 edit_lib_size_check_msel, [] { edit_card_job_reset(); }, edit_card_tick});
  // The sequence editor's icons for save and load, the manager and import.
  edit_seq_lib_screens_set(EditSeqLibScreens{edit_libscr_seq_enter});
  // The lanes' lowest shown record for the editor's judged runs.
  edit_seq_lanes_set(EditSeqLanes{lane_reset_disp_nct});
}

} // namespace

void game_seams_install() {
  spine_seam_install();
  play_screen_seam_install();
  play_hud_seam_install();
  movie_seam_install();
  play_bk_seam_install();
  play_anime_seam_install();
  front_end_seam_install();
  edit_lib_services_install();
  train_seam_install();
}
