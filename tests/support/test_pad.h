// A controller for tests that run the system: a digital controller in the
// port whose buttons are what the test holds in g_test_pad_buttons.
#pragma once

#include "platform/pad/pad.h" // HostPadSource

inline u16 g_test_pad_buttons;

inline void test_pad_poll(void*, u64, HostPadInput* in) {
  in->present = true;
  in->kind = HOST_PAD_DIGITAL;
  in->buttons = g_test_pad_buttons;
}

inline const HostPadSource k_test_pad = {test_pad_poll, nullptr, nullptr};
