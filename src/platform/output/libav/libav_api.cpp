/*
 * Loads FFmpeg's shared libraries at run time and fills a table of function pointers from them.
 * Load opens the three libraries, then looks up every listed function through libavformat's
 * handle. One error string runs through all these steps and keeps the first failure, so the later
 * steps need no checks of their own. A failed Load drops the half-filled object, whose destructor
 * closes whatever was opened.
 */
#include "platform/output/libav/libav_api.h"

#include <dlfcn.h>

#include <string_view>

namespace talpa {
namespace {

// Kept mapped once loaded: the codecs' threads and handlers outlive a close.
void* Open(const std::string& name, std::string& error) {
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle && error.empty()) {
    const char* why = ::dlerror();
    error = "FFmpeg's " + name + " cannot be loaded" + (why ? std::string(": ") + why : "");
  }
  return handle;
}

void* Symbol(void* library, std::string_view name, std::string& error) {
  void* found = library ? ::dlsym(library, std::string(name).c_str()) : nullptr;
  if (!found && error.empty()) error = "FFmpeg's libraries lack " + std::string(name);
  return found;
}

// Major version 60 of "libavcodec" gives "libavcodec.so.60", so the library matches the headers
// compiled against.
std::string Soname(const char* library, int major) {
  return std::string(library) + ".so." + std::to_string(major);
}

}  // namespace

Result<std::unique_ptr<Libav>> Libav::Load() {
  std::unique_ptr<Libav> av(new Libav());
  std::string error;
  av->util_ = Open(Soname("libavutil", LIBAVUTIL_VERSION_MAJOR), error);
  av->codec_ = Open(Soname("libavcodec", LIBAVCODEC_VERSION_MAJOR), error);
  av->format_ = Open(Soname("libavformat", LIBAVFORMAT_VERSION_MAJOR), error);
  if (!error.empty()) return Fail(error);
  // libavformat's handle finds the functions of the libraries it depends on.
  auto from = [&](std::string_view name) { return Symbol(av->format_, name, error); };
// The leading :: names the global function from FFmpeg's headers, whose type the looked-up address
// is cast to.
#define TALPA_LIBAV_LOAD(name) av->name = reinterpret_cast<decltype(&::name)>(from(#name));
  TALPA_LIBAV_FUNCTIONS(TALPA_LIBAV_LOAD)
#undef TALPA_LIBAV_LOAD
  if (!error.empty()) return Fail(error);
  return av;
}

Libav::~Libav() {
  // A handle is null where its library failed to open.
  for (void* library : {format_, codec_, util_}) {
    if (library) ::dlclose(library);
  }
}

}  // namespace talpa
