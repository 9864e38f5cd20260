// The modules' directly called entry points: each resolves its fixed code
// address in the resident image and calls the function there.
#include "core/ovl_entry.h"

#include "platform/modules/modules.h" // ovl_fn_at
#include "src/olmain/overlay.h"       // ovl_code_addr

#include <cstdio>  // printf: debug lines
#include <cstring> // strcmp

namespace {

// The function at entry point `number` of `module`; null, and a line once
// per entry point, when the resident image is not that module's.
OvlFn entry(const char* module, int number, const char* name, bool* reported) {
  // The image is looked up again on every call and the pointer is never cached, because another
  // module can later occupy the same load address.
  const char* resident = ovl_image_name(OVL_LOAD_ADDR);
  // The name has to match before the number means anything, since numbers repeat between modules:
  // 3 is OVL_MGSOLO_IS_INPUT_HAND, OVL_EDS_SCORE_CREATE and OVL_LESSON_GET_STATE. Without the
  // check a call could land in a different module's function with the wrong arguments. The null
  // test comes first because strcmp must not be given a null name.
  OvlFn fn = resident && std::strcmp(resident, module) == 0 ? ovl_fn_at(OVL_LOAD_ADDR, ovl_code_addr(static_cast<u32>(number))) : nullptr;
  // The flag belongs to the calling wrapper and stays set for the rest of the run, so a wrapper
  // called every frame prints a single line.
  if (!fn && !*reported) {
    std::printf("ovl: %s called while its module is not resident\n", name);
    *reported = true;
  }
  return fn;
}

// F must be exactly the signature of the function inside the module. The compiler cannot check it
// against the image, so a wrong parameter list only shows up when the call runs. A null result
// stays null through the cast, which lets the wrappers test it.
template <typename F>
F entry_as(const char* module, int number, const char* name, bool* reported) {
  return reinterpret_cast<F>(entry(module, number, name, reported));
}

} // namespace

// The pattern of the wrappers that return a value: a static flag of its own, a lookup on each
// call, and 0 as the answer when the lookup fails. Here 0 reads as "hand not seen".
int MgSoloIsInputHand(int hand) {
  static bool reported;
  auto fn = entry_as<int (*)(int)>(OVL_MODULE_CAMERA, OVL_MGSOLO_IS_INPUT_HAND, "MgSoloIsInputHand", &reported);
  return fn ? fn(hand) : 0;
}

// The pattern of the wrappers without a result: when the lookup fails the call is dropped, and
// nothing is queued for when the module arrives.
void MgSoloDecJudgeMessageCt() {
  static bool reported;
  if (auto fn = entry_as<void (*)()>(OVL_MODULE_CAMERA, OVL_MGSOLO_DEC_JUDGE_MESSAGE_CT, "MgSoloDecJudgeMessageCt", &reported)) fn();
}

void MgSoloSetJudgeMessage(int hand, int message, int frames) {
  static bool reported;
  if (auto fn = entry_as<void (*)(int, int, int)>(OVL_MODULE_CAMERA, OVL_MGSOLO_SET_JUDGE_MESSAGE, "MgSoloSetJudgeMessage", &reported))
    fn(hand, message, frames);
}

void MgSoloSetHoldState(int hand, int state) {
  static bool reported;
  if (auto fn = entry_as<void (*)(int, int)>(OVL_MODULE_CAMERA, OVL_MGSOLO_SET_HOLD_STATE, "MgSoloSetHoldState", &reported))
    fn(hand, state);
}

void MgSoloSetupSequence() {
  static bool reported;
  if (auto fn = entry_as<void (*)()>(OVL_MODULE_CAMERA, OVL_MGSOLO_SETUP_SEQUENCE, "MgSoloSetupSequence", &reported)) fn();
}

void MgSoloSetupTexture() {
  static bool reported;
  if (auto fn = entry_as<void (*)()>(OVL_MODULE_CAMERA, OVL_MGSOLO_SETUP_TEXTURE, "MgSoloSetupTexture", &reported)) fn();
}

void MgSoloMusicSelectInit() {
  static bool reported;
  if (auto fn = entry_as<void (*)()>(OVL_MODULE_CAMERA, OVL_MGSOLO_MUSIC_SELECT_INIT, "MgSoloMusicSelectInit", &reported)) fn();
}

// The four ints are passed on in the order given, so the cast, this parameter list and the
// module's function have to change together.
void MgSoloStepZoneDisp(int hand, int x, int y, int shrink) {
  static bool reported;
  if (auto fn = entry_as<void (*)(int, int, int, int)>(OVL_MODULE_CAMERA, OVL_MGSOLO_STEP_ZONE_DISP,
                                                       "MgSoloStepZoneDisp", &reported))
    fn(hand, x, y, shrink);
}

void MgSoloArrowDisp(int hand, int x, int y, int colour, int main, int glow, int fade) {
  static bool reported;
  if (auto fn = entry_as<void (*)(int, int, int, int, int, int, int)>(OVL_MODULE_CAMERA, OVL_MGSOLO_ARROW_DISP,
                                                                      "MgSoloArrowDisp", &reported))
    fn(hand, x, y, colour, main, glow, fade);
}

void MgSoloBurstDisp(int hand, int x, int y, int code3) {
  static bool reported;
  if (auto fn = entry_as<void (*)(int, int, int, int)>(OVL_MODULE_CAMERA, OVL_MGSOLO_BURST_DISP, "MgSoloBurstDisp",
                                                       &reported))
    fn(hand, x, y, code3);
}

// The fallback 0 is also the word for "no judgement", so a caller that draws messages simply has
// none to draw.
int MgSoloGetJudgeMessage(int hand) {
  static bool reported;
  auto fn = entry_as<int (*)(int)>(OVL_MODULE_CAMERA, OVL_MGSOLO_GET_JUDGE_MESSAGE, "MgSoloGetJudgeMessage", &reported);
  return fn ? fn(hand) : 0;
}

int MgSoloGetJudgeMessageCt(int hand) {
  static bool reported;
  auto fn = entry_as<int (*)(int)>(OVL_MODULE_CAMERA, OVL_MGSOLO_GET_JUDGE_MESSAGE_CT, "MgSoloGetJudgeMessageCt",
                                   &reported);
  return fn ? fn(hand) : 0;
}

// The fallback 0 is also a valid picture number, so a caller cannot tell it from a real setting of
// 0.
int MgFrostGetBackType() {
  static bool reported;
  auto fn = entry_as<int (*)()>(OVL_MODULE_CAMERA, OVL_MGFROST_GET_BACK_TYPE, "MgFrostGetBackType", &reported);
  return fn ? fn() : 0;
}

// The value lives in the module, not here: set while another module is resident, it is lost.
void MgFrostSetBackType(int v) {
  static bool reported;
  if (auto fn = entry_as<void (*)(int)>(OVL_MODULE_CAMERA, OVL_MGFROST_SET_BACK_TYPE, "MgFrostSetBackType", &reported)) fn(v);
}

int MgBehindGetEffType() {
  static bool reported;
  auto fn = entry_as<int (*)()>(OVL_MODULE_CAMERA, OVL_MGBEHIND_GET_EFF_TYPE, "MgBehindGetEffType", &reported);
  return fn ? fn() : 0;
}

void MgBehindSetEffType(int v) {
  static bool reported;
  if (auto fn = entry_as<void (*)(int)>(OVL_MODULE_CAMERA, OVL_MGBEHIND_SET_EFF_TYPE, "MgBehindSetEffType", &reported)) fn(v);
}

// From here the endless module must be the resident one; the camera wrappers above do nothing
// during that time.
void EdsSupScoreCreate(int player, int level) {
  static bool reported;
  if (auto fn = entry_as<void (*)(int, int)>(OVL_MODULE_ENDLESS, OVL_EDS_SCORE_CREATE, "EdsSupScoreCreate", &reported)) fn(player, level);
}

void EdsSupBeforeStageDataSet() {
  static bool reported;
  if (auto fn = entry_as<void (*)()>(OVL_MODULE_ENDLESS, OVL_EDS_BEFORE_STAGE_DATA_SET, "EdsSupBeforeStageDataSet", &reported)) fn();
}

void EdsSupNextStageCreate() {
  static bool reported;
  if (auto fn = entry_as<void (*)()>(OVL_MODULE_ENDLESS, OVL_EDS_NEXT_STAGE_CREATE, "EdsSupNextStageCreate", &reported)) fn();
}

// The fallback 0 differs from 2, the cleared value, so a lesson reads as not cleared while its
// module is absent.
int GetLessonState(int group, int item) {
  static bool reported;
  auto fn = entry_as<int (*)(int, int)>(OVL_MODULE_LESSON, OVL_LESSON_GET_STATE, "GetLessonState", &reported);
  return fn ? fn(group, item) : 0;
}
