// The demo names its screens three times: talpa.cfg plays them, the Goto
// screen (the file "goto") numbers them for the viewer to type, and the
// guide's "WHAT THE SCREENS SHOW" lists them. A screen added to one and not
// the others shifts every number after it: Goto 15 then opens the wrong one.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_session.h"

namespace talpa::test {
namespace {

std::string Demo(const std::string& name) {
  return ReadFile(std::string(TALPA_SOURCE_DIR) + "/demo/" + name);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// "12  Hot spots   a menu..." -> {12, "Hot spots   a menu..."}; lines that do
// not begin with a number (after blanks) give nothing.
std::multimap<int, std::string> NumberedLines(const std::vector<std::string>& lines) {
  std::multimap<int, std::string> numbered;
  for (const std::string& line : lines) {
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[at]))) continue;
    int n = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
      n = n * 10 + (line[at++] - '0');
    if (at == line.size() || line[at] != ' ') continue;
    numbered.emplace(n, line.substr(line.find_first_not_of(' ', at)));
  }
  return numbered;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The demo's screens in their order, with what the viewer reads for each:
// words its Goto line and its guide line must both hold.
struct Screen {
  const char* file;
  const char* words;
};
constexpr Screen kScreens[] = {
    {"TITLE.SCR", "title"},         {"WELCOME.SCR", "welcome"}, {"DRAW.SCR", "drawing"},
    {"BLOCKS.SCR", "image blocks"}, {"PALETTE.SCR", "palette"}, {"GRADIENT.SCR", "256 colours"},
    {"SUNSET.SCR", "sunset"},       {"VALLEY.SCR", "valley"},   {"TEXT.SCR", "text"},
    {"TRANSIT.SCR", "transitions"}, {"SOUND.SCR", "tones"},     {"VOICE.SCR", "sound file"},
    {"MENU.SCR", "hot spots"},      {"JUMP.SCR", "jump"},       {"LIVE.SCR", "live text"},
    {"PUZZLE.SCR", "puzzle"},       {"END.SCR", "the end"},
};

TEST(DemoScreenLists, GotoAndGuideNumberEveryScreenOfTheList) {
  const std::vector<std::string> cfg = Lines(Demo("talpa.cfg"));
  std::vector<std::string> entries;
  for (const std::string& line : cfg)
    if (!line.empty()) entries.push_back(line);
  const int count = static_cast<int>(std::size(kScreens));
  ASSERT_EQ(static_cast<int>(entries.size()), count)
      << "talpa.cfg changed: the table here, the goto file and GUIDE.TXT follow it";
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(entries[static_cast<std::size_t>(i)], kScreens[i].file) << "entry " << i + 1;

  // The guide's list is the numbered lines of its section, up to the next one.
  const std::vector<std::string> guide = Lines(Demo("GUIDE.TXT"));
  std::vector<std::string> section;
  bool in_section = false;
  for (std::size_t i = 0; i < guide.size(); ++i) {
    if (guide[i] == "WHAT THE SCREENS SHOW") {
      in_section = true;
      continue;
    }
    // The next heading: a line underlined by dashes.
    if (in_section && i + 1 < guide.size() && !guide[i].empty() && guide[i][0] != '-' &&
        !guide[i + 1].empty() && guide[i + 1].find_first_not_of('-') == std::string::npos)
      break;
    if (in_section) section.push_back(guide[i]);
  }
  ASSERT_FALSE(section.empty()) << "GUIDE.TXT has no WHAT THE SCREENS SHOW";

  const struct {
    const char* what;
    std::multimap<int, std::string> numbered;
  } lists[] = {
      {"the Goto screen", NumberedLines(Lines(Demo("goto")))},
      {"the guide", NumberedLines(section)},
  };
  for (const auto& list : lists) {
    EXPECT_EQ(static_cast<int>(list.numbered.size()), count) << list.what;
    for (int n = 1; n <= count; ++n) {
      const std::string& words = kScreens[n - 1].words;
      EXPECT_EQ(list.numbered.count(n), 1u) << list.what << " numbers screen " << n << " once";
      if (list.numbered.count(n) == 0) continue;
      const std::string& line = list.numbered.find(n)->second;
      EXPECT_NE(Lower(line).find(words), std::string::npos)
          << list.what << ": " << n << " is \"" << line << "\", not " << kScreens[n - 1].file
          << " (" << words << ")";
    }
  }
}

}  // namespace
}  // namespace talpa::test
