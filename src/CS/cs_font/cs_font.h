// The caller-texture fonts: proportional fonts whose picture is a texture
// slot the caller gives, drawn one sprite per character: the 20-dot font
// (CSXX20Puts), the 24-dot font (CsFontPuts) and the 28-dot font
// (MgFontPuts), with their printf and width functions and the metrics
// tables the pictures are laid out by.
#pragma once

#include "src/CS/cs_font/cs_font_table.h" // the metrics tables

#include "platform/types.h"

// Mode word of the cs_font family.
constexpr s32 CS_FONT_CENTRE = 0x0400;
constexpr s32 CS_FONT_SEMI = 0x1000; // semi-transparent: drawn in the sorted layers
constexpr s32 CS_FONT_TIGHT = 0x2000;

// cs_font.cpp.
void csxx20_glyph(u32 c, s32* w, s32* h, s32* u, s32* v);
s32 csxx20_len(const char* s);
s32 GetCSXX20Len(const char* s);
s32 str_count_spaces(const char* s);
void CSXX20Puts(s16 x, s16 y, const char* s, s32 brightness, s32 priority, s32 palette, s32 alpha, s32 slot,
                s32 mode);
void CsFontPuts(s16 x, s16 y, const char* s, s32 brightness, s32 priority, s32 palette, s32 alpha, s32 slot,
                s32 mode);
void MgFontPuts(s16 x, s16 y, const char* s, s32 brightness, s32 priority, s32 palette, s32 alpha, s32 slot,
                s32 mode);
// Formats into cs_str_font (vsnprintf: longer text is cut) and draws it with
// CsFontPuts (type 0) or MgFontPuts (type 1); other types draw nothing.
void CsFontPrintf(s16 x, s16 y, s32 brightness, s32 priority, s32 palette, s32 alpha, s32 slot, s32 mode, s32 type,
                  const char* format, ...) __attribute__((format(printf, 10, 11)));
// Formats into cs_str_font and returns its width in the 24-dot (type 0) or
// 28-dot (type 1) font, else 0.
s32 CsGetFontLength(s32 type, const char* format, ...) __attribute__((format(printf, 2, 3)));
s32 GetCsFontLen(const char* s);
s32 GetMgFontLen(const char* s);

constexpr int CS_STR_FONT = 128;
extern char cs_str_font[CS_STR_FONT];
