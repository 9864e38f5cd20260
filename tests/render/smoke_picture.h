// A smoke scene's shot read back for its test: runs the scene headless for
// a few frames and reads the PNG it wrote.
#pragma once

#include "tests/support/test_dir.h" // the test's own folder
#include "tests/support/test_png.h" // TestPicture, test_png_read

#include <gtest/gtest.h>

#include <cstdlib> // system
#include <string>

typedef TestPicture SmokePicture;

// Runs `bin` headless for `frames` fields with a shot of field `shot` into
// the test's own folder, then reads it.
inline bool smoke_shot(const char* bin, const char* name, int frames, int shot, SmokePicture* p) {
  std::string path = test_dir() + name + ".png";
  std::string cmd = std::string(bin) + " --headless --frames " + std::to_string(frames) + " --shot " +
                    std::to_string(shot) + ":" + path + " 2>/dev/null";
  return std::system(cmd.c_str()) == 0 && test_png_read(path, p);
}

// A suite over one shot of a smoke scene, taken once for all its tests; a
// shot that could not be taken fails each test. The suite derives from
// SmokeSuite<SCENE>, where SCENE has static bin, name, frames and shot.
template <class Scene>
class SmokeSuite : public testing::Test {
protected:
  static void SetUpTestSuite() { s_ok = smoke_shot(Scene::bin, Scene::name, Scene::frames, Scene::shot, &s_pic); }
  void SetUp() override { ASSERT_TRUE(s_ok) << "the shot of " << Scene::name << " was not taken"; }
  static inline SmokePicture s_pic;
  static inline bool s_ok = false;
};
