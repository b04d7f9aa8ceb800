// Test support: the link as at a fresh start.
#pragma once

// Closes every port and forgets the tuner.
void ResetLinkState();
