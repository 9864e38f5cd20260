// The lesson module's lessons: the arrows each one asks for.
#pragma once

#include "platform/types.h"

constexpr int LESSON_GROUPS = 3;
constexpr int LESSON_ITEMS = 8;
constexpr int LESSON_MAX_STEPS = 10;

// The steps of lesson `item` of `group`, in order, as button words of the
// arrows to press together; the number of steps. The same every time.
int lesson_steps(int group, int item, u32 step[LESSON_MAX_STEPS]);
