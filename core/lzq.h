// The background decompression queue as the run reset and stop call it.
#pragma once

struct LzqWork;

void lzq_init(LzqWork* work);
void lzq_stop();
LzqWork* lzq_static_work();
