#pragma once
// --transcript FILE: for each screen played, its number and name, its words
// in the order they were drawn, then what was typed or chosen there. Each
// screen is written as soon as it is drawn, so a run that is killed keeps
// what it played; the same run gives the same file.

#include <string>
#include <string_view>
#include <vector>

#include "platform/output/log_file.h"

namespace talpa {

class ScreenWords;

class Transcript {
 public:
  // Creates or truncates the file; false when it cannot be written.
  bool Open(const std::string& path) { return file_.Open(path); }

  void ScreenStarted(int number, std::string_view name);
  void ScreenDrawn(const ScreenWords& words);
  void Input(std::string_view what);
  // A screen that never finished drawing (the run ended inside it) is
  // written with what was done there.
  void Finish();

 private:
  void Header();
  LogFile file_;
  bool any_ = false;                 // a screen has been written
  bool pending_ = false;             // a screen has started and is not yet written
  std::string header_;               // its first line
  std::vector<std::string> inputs_;  // what was done while it was drawn
};

}  // namespace talpa
