/*
 * Holds back each screen's heading until the screen is drawn or given up, then writes it with the
 * inputs queued meanwhile; later input goes straight to the file. ScreenStarted calls Finish
 * before it replaces the heading, or an undrawn screen's inputs would land under the next one's
 * name.
 */
#include "program/transcript.h"

#include "gfx/words/screen_words.h"

namespace talpa {

void Transcript::Header() {
  if (any_) file_.Line("");
  file_.Line(header_);
  any_ = true;
}

void Transcript::ScreenStarted(int number, std::string_view name) {
  Finish();
  header_ = "Screen " + std::to_string(number) + ": " + WordsUtf8(name);
  pending_ = true;
}

void Transcript::ScreenDrawn(const ScreenWords& words) {
  if (!pending_) return;
  Header();
  const std::string lines = words.Lines();
  std::size_t from = 0;
  while (from < lines.size()) {
    const std::size_t end = lines.find('\n', from);
    file_.Line(std::string_view(lines).substr(from, end - from));
    // Text without a final newline gives npos: the substr above stops at the end of the text, and
    // the loop ends here.
    from = end == std::string::npos ? lines.size() : end + 1;
  }
  for (const std::string& what : inputs_) file_.Line("> " + what);
  inputs_.clear();
  pending_ = false;
}

void Transcript::Input(std::string_view what) {
  // What is done before the first screen (the start-up's questions) belongs to none.
  if (!any_ && !pending_) return;
  if (pending_) {
    inputs_.emplace_back(what);
  } else {
    file_.Line("> " + std::string(what));
  }
}

void Transcript::Finish() {
  if (!pending_) return;
  Header();
  for (const std::string& what : inputs_) file_.Line("> " + what);
  inputs_.clear();
  pending_ = false;
}

}  // namespace talpa
