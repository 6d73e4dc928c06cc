/*
 * Recognises a picture by the first bytes of a file and words the advice to give instead of
 * reading it as a script. NotAScriptFile reads the head and passes it to NotAScript, which tries
 * the signatures in turn. PNG and JPEG lead to a conversion command, GIF and PCX only to a new
 * name.
 */
#include "program/not_a_script.h"

#include <cstdint>

#include "platform/presentation/dos_case.h"
#include "platform/presentation/dos_names.h"

namespace talpa {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Gives 0 past the end, so a signature test may index a short or empty head. The unsigned cast
// lets a byte such as 0xFF compare equal where char is signed.
uint8_t At(std::string_view s, std::size_t i) {
  return i < s.size() ? static_cast<uint8_t>(s[i]) : 0;
}

// A PCX header: manufacturer 10, a known version, run-length encoding and a
// pixel depth; no text begins with those control bytes.
bool IsPcxHead(std::string_view head) {
  const uint8_t version = At(head, 1), bits = At(head, 3);
  return head.size() >= 4 && At(head, 0) == 10 &&
         (version == 0 || (version >= 2 && version <= 5)) && At(head, 2) == 1 &&
         (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

// `name` with its last name made a DOS picture name: "pics/my photo.png"
// becomes "pics/MY_PHOTO.PCX".
std::string PictureName(std::string_view name, std::string_view extension) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1);
  std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // A dot in first place starts no extension: ".photo" keeps its whole name and becomes "_PHOTO".
  if (const std::size_t dot = base.rfind('.'); dot != std::string_view::npos && dot > 0) {
    base = base.substr(0, dot);
  }
  std::string stem;
  // DOS allows eight characters before the extension, so "holiday-2020" becomes "HOLIDAY-".
  for (const char c : base.substr(0, 8)) {
    const char u = UpperCaseChar(c);
    stem += (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ? u : '_';
  }
  // Reached when `name` is empty or ends in a slash.
  if (stem.empty()) stem = "PICTURE";
  return std::string(folder) + stem + std::string(extension);
}

// `name` with its extension (if any) replaced.
std::string WithExtension(std::string_view name, std::string_view extension) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  // The dot must lie beyond the first character of the last name, so neither "pics.old/photo" nor
  // "pics/.photo" has an extension to replace.
  const bool has =
      dot != std::string_view::npos && dot > (slash == std::string_view::npos ? 0 : slash + 1);
  return std::string(has ? name.substr(0, dot) : name) + std::string(extension);
}

// `extension` must be given in upper case, since only the name is folded. A name that is nothing
// but the extension does not match.
bool HasExtension(std::string_view name, std::string_view extension) {
  return name.size() > extension.size() &&
         UpperCased(name.substr(name.size() - extension.size())) == extension;
}

}  // namespace

std::optional<std::string> NotAScript(std::string_view name, std::string_view head) {
  // Named as a picture, it is shown as one (or refused as one).
  if (HasExtension(name, ".PCX") || HasExtension(name, ".GIF")) return std::nullopt;
  const std::string shown(name);
  const std::string makes = " makes a PCX picture that TALPA shows";
  if (StartsWith(head, "\x89PNG\r\n\x1a\n")) {
    return shown + ": a PNG picture, not a screen script; `talpa-picture to-pcx " + shown + " " +
           PictureName(name, ".PCX") + "`" + makes;
  }
  // The command takes the PNG the user is told to save, not the JPEG itself: "photo.jpg" gives
  // `talpa-picture to-pcx photo.png PHOTO.PCX`.
  if (At(head, 0) == 0xFF && At(head, 1) == 0xD8 && At(head, 2) == 0xFF) {
    return shown + ": a JPEG picture, not a screen script; saved as PNG, `talpa-picture to-pcx " +
           WithExtension(name, ".png") + " " + PictureName(name, ".PCX") + "`" + makes;
  }
  if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a")) {
    return shown + ": a GIF picture, not a screen script; named " + PictureName(name, ".GIF") +
           " it is shown as a picture";
  }
  if (IsPcxHead(head)) {
    return shown + ": a PCX picture, not a screen script; named " + PictureName(name, ".PCX") +
           " it is shown as a picture";
  }
  return std::nullopt;
}

std::optional<std::string> NotAScriptFile(PresentationRoot& root, std::string_view dos_name) {
  const std::optional<std::string> head = ReadDosFile(root, dos_name, kScriptHeadBytes);
  // Nothing here means the file could not be read, not that it was found to be a script.
  if (!head) return std::nullopt;
  return NotAScript(dos_name, *head);
}

}  // namespace talpa
