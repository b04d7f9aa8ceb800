// The connection states of the window and what each shows and allows.
#pragma once

enum class ConnectionState { Starting, NoTuner, Connected, NoRevision, OldFirmware };

struct ConnectionView {
  const char* statusLine;
  bool buttons;     // Download and Upload
  bool setTunings;  // the Tuner > Set Tunings submenu
};

ConnectionView ViewOf(ConnectionState state);
// What a connected tuner's firmware revision makes of the connection.
ConnectionState StateForRevision(float revision);
