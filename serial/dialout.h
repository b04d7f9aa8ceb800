// Whether this user may open serial devices, which on Debian belong to the
// dialout group, and the hint that tells them how to fix it when not.
#pragma once

struct DialoutFacts {
  bool root;         // root opens every device
  bool groupExists;  // the system has a dialout group
  bool member;       // the group is one of this process's groups
  bool listed;       // the group database lists the user: joined since logging in
};

// The facts for this process and its user.
DialoutFacts ReadDialoutFacts();

// What to tell the user, with the command that fixes it: lines joined by
// "\n", no final line break. Null when serial devices can be opened.
const char* DialoutHint(const DialoutFacts& facts);

// DialoutHint on the first start only: the marker file dialout-hint-shown in
// the program's folder ($XDG_CONFIG_HOME/rivoriri) keeps a hint once returned
// from coming back. The hint again when the marker cannot be made.
const char* DialoutHintOnce(const DialoutFacts& facts);
