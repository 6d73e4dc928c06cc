// The manual page's OPTIONS and the README's option table list exactly the
// options the player has, each with the name of its value as --help shows it.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "program/option_table.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// The options a document lists: long name -> the value's name ("" for a
// flag), and the short letters. `repeated` names what it lists twice.
struct Listed {
  std::map<std::string, std::string> long_forms;
  std::set<char> short_forms;
  std::vector<std::string> repeated;
  std::vector<std::string> not_options;

  // One form as written: "--keys TEXT", "--check", "-V".
  void Add(const std::string& form) {
    if (form.size() == 2 && form[0] == '-' && form[1] != '-') {
      if (!short_forms.insert(form[1]).second) repeated.push_back(form);
      return;
    }
    if (form.rfind("--", 0) != 0 || form.size() == 2) {
      not_options.push_back(form);
      return;
    }
    const std::size_t blank = form.find(' ');
    const std::string name = form.substr(2, blank == std::string::npos ? form.npos : blank - 2);
    const std::string argument = blank == std::string::npos ? "" : form.substr(blank + 1);
    if (!long_forms.emplace(name, argument).second) repeated.push_back(form);
  }
};

std::string ReadDoc(const std::string& name) {
  return test::ReadFile(std::string(TALPA_SOURCE_DIR) + "/" + name);
}

// The text of a roff macro line as it is shown: its arguments (quoted ones
// whole) joined as the font-alternating macros join them, escapes undone.
std::string RoffText(const std::string& line) {
  std::string joined;
  bool quoted = false;
  for (std::size_t i = line.find(' '); i != std::string::npos && i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (c != ' ' || quoted) {
      joined += c;
    }
  }
  std::string text;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] != '\\' || i + 1 == joined.size()) {
      text += joined[i];
    } else if (joined[i + 1] == 'f') {
      i += 2;  // a font change: \fB, \fI, \fR, \fP
    } else {
      text += joined[i + 1] == 'e' ? '\\' : joined[i + 1];  // \- and \e
      ++i;
    }
  }
  return text;
}

// The tags of the manual page's OPTIONS section: ".TP" and the line after it.
Listed ManualPageOptions() {
  std::istringstream page(ReadDoc("docs/talpa.1"));
  Listed listed;
  bool in_options = false, tag_next = false;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind(".SH ", 0) == 0) in_options = line == ".SH OPTIONS";
    if (!in_options) continue;
    if (tag_next) {
      // "-V, --version" lists two forms of one option.
      std::string text = RoffText(line);
      for (std::size_t comma; (comma = text.find(", ")) != std::string::npos;) {
        listed.Add(text.substr(0, comma));
        text.erase(0, comma + 2);
      }
      listed.Add(text);
    }
    tag_next = line == ".TP";
  }
  return listed;
}

// The code spans of the first column of the README's option table.
Listed ReadmeOptions() {
  std::istringstream readme(ReadDoc("README.md"));
  Listed listed;
  bool in_table = false;
  for (std::string line; std::getline(readme, line);) {
    if (line == "| option | meaning |") {
      in_table = true;
      continue;
    }
    if (!in_table || line.rfind("|---", 0) == 0) continue;
    if (line.rfind("| ", 0) != 0) break;
    const std::string cell = line.substr(2, line.find(" | ", 2) - 2);
    for (std::size_t open = cell.find('`'); open != std::string::npos;
         open = cell.find('`', open)) {
      const std::size_t close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      std::string form = cell.substr(open + 1, close - open - 1);
      for (std::size_t bar; (bar = form.find("\\|")) != std::string::npos;) form.erase(bar, 1);
      listed.Add(form);
      open = close + 1;
    }
  }
  return listed;
}

void ExpectSameOptions(const Listed& doc, const std::string& where) {
  for (const OptionEntry& entry : OptionTable()) {
    const std::string flag = "--" + std::string(entry.name);
    const auto it = doc.long_forms.find(std::string(entry.name));
    if (it == doc.long_forms.end()) {
      ADD_FAILURE() << where << " lacks " << flag;
      continue;
    }
    EXPECT_EQ(it->second, entry.argument) << where << ": the value of " << flag;
    if (entry.short_name != '\0') {
      EXPECT_EQ(doc.short_forms.count(entry.short_name), 1u)
          << where << " lacks -" << entry.short_name << " of " << flag;
    }
  }
  for (const auto& [name, argument] : doc.long_forms) {
    EXPECT_NE(FindOption(name), nullptr) << where << " lists --" << name << ", which is no option";
  }
  for (const char letter : doc.short_forms) {
    EXPECT_NE(FindShortOption(letter), nullptr)
        << where << " lists -" << letter << ", which is no option";
  }
  for (const std::string& form : doc.repeated)
    ADD_FAILURE() << where << " lists " << form << " twice";
  for (const std::string& form : doc.not_options) {
    ADD_FAILURE() << where << " lists '" << form << "' among the options";
  }
}

TEST(OptionDocs, ManualPageListsEveryOptionAndNoOther) {
  const Listed page = ManualPageOptions();
  ASSERT_FALSE(page.long_forms.empty()) << "no OPTIONS section in docs/talpa.1";
  ExpectSameOptions(page, "docs/talpa.1");
}

TEST(OptionDocs, ReadmeTableListsEveryOptionAndNoOther) {
  const Listed readme = ReadmeOptions();
  ASSERT_FALSE(readme.long_forms.empty()) << "no option table in README.md";
  ExpectSameOptions(readme, "README.md");
}

}  // namespace
}  // namespace talpa
