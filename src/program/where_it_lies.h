#pragma once
// Before anything is read: where the presentation of the first parameter
// lies, the run's current directory, and option paths kept relative to
// where the user typed them.

#include <memory>
#include <string>

#include "platform/presentation/presentation_root.h"
#include "program/options.h"

namespace talpa {

struct Platform;

struct RunPlace {
  std::unique_ptr<PresentationRoot> root;  // set once FindWhereItLies has chosen it
  std::string start_dir;                   // where the user started, absolute
};

// Chooses the presentation's root for `options.params[0]`, makes the option
// paths absolute, changes into the presentation's folder and puts the name
// inside the root in place of the first parameter. On a FIRST that leads
// nowhere it writes one line to stderr and returns false (exit status 2).
bool FindWhereItLies(Options& options, RunPlace& place);
// The scripted snapshots of the platform's input are files where the user
// typed them too; then the chosen root takes the place of the one the
// platform was made with (the current directory's).
void SettleOnPlatform(Platform& p, RunPlace& place);

}  // namespace talpa
