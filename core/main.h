// The console program's entry and its one-time initialisation.
#pragma once

// The program entry: reads the launcher's arguments, initialises the
// system, runs demo runs until the launcher is started again. The host's own
// main() calls it on the game's main thread.
int sys_main(int argc, char** argv);

void sys_init();
void run_reset();
void run_stop();
void frame_begin();
void frame_end();
// A frame of the frame loop around its task: the controllers, frame begin
// and the key mapping before; the camera, the fade, the frame's draw
// packets, the sound flush, the song clock and frame end after.
void frame_head();
void frame_tail();
