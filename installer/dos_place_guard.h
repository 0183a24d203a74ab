#pragma once
// Runs a step that moves DOS to other drives and directories (the copy, the autoexec.bat write,
// the files written at a program start) and, when a run-time error ends it, puts DOS back on the
// drive and directory that were current before. Without that the error trap's restart would
// look for the installer's start-up files wherever the step had got to.
#include <string>

#include "pc/dos/dos.h"
#include "pc/runtime_error.h"

namespace installer {

template <typename Step>
void KeepDosPlaceOnError(pc::dos::Dos& dos, Step&& step) {
  const std::string place = dos.CurrentDirectory();  // "A:\ZELVORA"
  try {
    step();
  } catch (const pc::RuntimeError&) {
    try {
      dos.SetCurrentDrive(place.at(0));
      dos.ChangeDirectory(place.substr(2));
    } catch (const pc::RuntimeError&) {
      // The place is gone (a drive no longer ready): stay where the error left DOS.
    }
    throw;
  }
}

}  // namespace installer
