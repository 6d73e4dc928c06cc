#pragma once
// Environment variables a test sets for the player it runs, put back as they
// were when the test ends.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace talpa::test {

class SavedEnvironment {
 public:
  SavedEnvironment() = default;
  SavedEnvironment(const SavedEnvironment&) = delete;
  SavedEnvironment& operator=(const SavedEnvironment&) = delete;
  ~SavedEnvironment() { Restore(); }

  // Sets `name`, remembering what it was (or that it was unset).
  void Set(const std::string& name, const std::string& value);
  // Puts every variable set back, newest first.
  void Restore();

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace talpa::test
