// The console's integer names, shared by the platform layer and the game.
#pragma once

#include <cstddef> // size_t
#include <cstdint> // fixed-width integers

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int8_t s8;
typedef int16_t s16;
typedef int32_t s32;
typedef int64_t s64;
typedef float f32;
