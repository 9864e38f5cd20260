// The camera system's tests' fixture: a fresh renderer and camera record,
// the synthetic camera on a test clock that moves one field a frame.
#pragma once

#include "src/eyetoy/eye_ref.h"
#include "src/eyetoy/eye_system.h"

#include "platform/eyetoy/eyetoy.h"

#include <gtest/gtest.h>

#include <string>

class EyeTest : public ::testing::Test {
public:
  static u64 field; // the test clock

protected:
  void SetUp() override;
  void TearDown() override;
  // Plugs in the synthetic camera played by the script ("" = hands at rest).
  void camera(const std::string& script);
  // One frame of the main loop: the camera's step, then the next field.
  void frame();
  // EyeSystemInit, then frames until the status is 4 (at most 10).
  void start_steady();
  HostCamScript* script_ = nullptr;
  const HostCamSource* source_ = nullptr;
};
