// The talpa executable: our options, the platform, the one session, and the
// system's own start-up and parameters.
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/sound_sources.h"
#include "platform/os/os.h"
#include "platform/os/stop_signals.h"
#include "platform/platform.h"
#include "program/check_mode.h"
#include "program/chooser_start.h"
#include "program/command_line.h"
#include "program/export_mode.h"
#include "program/presentation_name.h"
#include "program/session.h"
#include "program/startup.h"
#include "program/video_export.h"
#include "program/where_it_lies.h"

namespace {

int Run(int argc, char** argv) {
  talpa::os::AttachStartConsole();
  const std::vector<std::string> args = talpa::os::ProgramArguments(argc, argv);
  std::vector<const char*> arg_ptrs;
  for (const std::string& a : args) arg_ptrs.push_back(a.c_str());
  talpa::Options options;
  if (const int status =
          talpa::HandleCommandLine(static_cast<int>(arg_ptrs.size()), arg_ptrs.data(), options);
      status >= 0) {
    return status;
  }
  // Started from the desktop with nothing named and nothing scripted, the
  // user may pick the presentation's folder (Windows; elsewhere it never asks).
  if (options.params.empty() && !options.check && options.export_dir.empty() && !options.headless &&
      !options.has_keys) {
    talpa::os::PickPresentationFolder();
  }
  talpa::RunPlace place;
  if (!talpa::FindWhereItLies(options, place)) return 2;

  if (options.check) {
    // A stop signal ends the check as it ends a run: with what was found.
    talpa::InstallStopSignals();
    const std::string list = options.params.empty() ? "talpa.cfg" : options.params[0];
    const talpa::CheckSettings settings{options.adapter, options.start, *place.root, nullptr,
                                        &options};
    return talpa::CheckParameter(list, std::cout, settings) == 0 ? 0 : 1;
  }

  const bool exporting = !options.export_dir.empty();
  if (exporting) {
    // An export is a headless run that starts no outside programs.
    options.headless = true;
    options.safe = true;
  }
  // A video: its file can be made, before anything runs.
  if (!options.export_video.empty()) {
    if (const int status = talpa::PrepareVideoExport(options); status != 0) return status;
  }

  if (!options.voice.empty()) {
    // A voice that does not exist is a mistake on the command line.
    if (const talpa::Status voice = talpa::VoiceAvailable(options.voice); !voice) {
      talpa::PrintWarning(voice.error().reason);
      return 2;
    }
  }

  options.title = talpa::PresentationName(options, *place.root);
  talpa::RememberPresentation(options);
  auto platform = talpa::MakePlatform(options);
  if (!platform) return 0;
  if (const talpa::Status track = talpa::OpenAudioTrack(*platform); !track) {
    talpa::PrintWarning("cannot write " + options.audio_out_path + ": " + track.error().reason);
    return 1;
  }
  auto session = std::make_unique<talpa::Session>(std::move(platform), options);
  talpa::Session& s = *session;
  // The transcript can be written, before anything plays.
  if (s.transcript && !s.transcript->Open(options.transcript_path)) {
    talpa::PrintWarning("cannot write " + options.transcript_path);
    return 1;
  }
  talpa::SettleOnPlatform(s.platform, place);
  int status = 0;
  try {
    // No display at all: as when no graphics mode can be opened.
    if (s.platform.display_failed) talpa::ExitProgram(s);
    talpa::StartSession(s);
    if (exporting) {
      const std::string list = options.params.empty() ? "talpa.cfg" : options.params[0];
      const int exported = talpa::ExportPresentation(s, list, options.export_dir);
      if (!talpa::EndRequestedFromOutside(s.platform)) {
        talpa::FinishAudio(s.platform);
        return exported;
      }
      // Stopped: its index is written; the run still goes through the one exit.
      status = exported;
    } else if (!options.export_video.empty()) {
      return talpa::ExportVideo(s, options);
    } else {
      // Nothing to play here: the user chooses, or quits.
      if (talpa::WantsChooser(s, options) && !talpa::ChooseOnScreen(s, options))
        talpa::ExitProgram(s);
      talpa::RunFromCommandLine(s, options.params);
    }
  } catch (const talpa::RunEnd& end) {
    status = end.status;
  }
  // A run ended from outside (a closed window, --linger run out) still goes
  // through the one exit, with its banner and exit snapshot.
  if (!s.display.Exiting) {
    try {
      talpa::ExitProgram(s);
    } catch (const talpa::RunEnd& end) {
      if (end.status != 0) status = end.status;
    }
  }
  // The audio track ends where the run ended.
  talpa::FinishAudio(s.platform);
  if (s.transcript) s.transcript->Finish();
  std::fflush(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Memory ran out somewhere: one line and the status of a failed start,
    // never an abort.
    std::fflush(stdout);
    // A constant, written as it is: no line can be built without memory.
    std::fputs("talpa: out of memory\n", stderr);
    return 2;
  }
}
