#pragma once
// The "resume" file: the number of the screen shown when the viewer quit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talpa {

struct NavigationSession;

// The Res command: `CurrentScreen` from the resume file, within the list.
void ResumeFromFile(NavigationSession& s);
// Replaces the resume file with `CurrentScreen`, atomically: the file is
// written beside it under another name and renamed over it, so a failed
// write leaves the old file as it was. False when it could not be written.
bool WriteResumeFile(NavigationSession& s);
// The same for an explicit path, for tests.
bool WriteResumeFileAt(const std::string& path, int screen);

// A typed or stored number: spaces before it skipped, an optional sign, then
// decimal digits or "$" and hexadecimal digits, within 32 bits. Nothing when
// the text is no such number (an empty text included).
std::optional<int32_t> ConvertNumberText(std::string_view text);

}  // namespace talpa
