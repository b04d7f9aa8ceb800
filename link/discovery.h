// Finding the tuner and watching its presence.
#pragma once

// One poll: 0 no tuner (none found, or its port vanished); 1 tuner connected,
// or a transfer owns the port; 3 no news.
int DEDEZ_main_loop();
// Interactive scan that reports through message boxes: 0 found, 1 already
// connected or not found.
int FindRV5();
// The first port the last scan could not open because another program
// holds it, or -1.
int BusyPortSeen();
