#pragma once

#include "platform/basics/AnsiText.h"

namespace markers {

// Position (from 1, in bytes) of the first occurrence of `needle` in `haystack` that starts on a character
// boundary of GBK text; 0 when absent or when either text is empty. Like the C-string search it stands for,
// it sees each text only up to its first NUL byte.
size_t AnsiPos(const AnsiString& needle, const AnsiString& haystack);

// The text between `startMarker` and `endMarker` of `source`. The end marker is searched from the start of
// the source, not after the start marker; the substring is clamped like the string library's copy.
AnsiString ExtractBetween(const AnsiString& source, const AnsiString& startMarker,
                          const AnsiString& endMarker);

} // namespace markers
