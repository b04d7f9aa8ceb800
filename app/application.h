// What the editor's process sets up once, before its window is built.
#pragma once

// Numbers in the C library stay in the C locale that documents and the
// settings file use; the design's fonts resolve to installed equivalents.
void PrepareApplication();
