#pragma once
// The erase step of the start sequence: the smart erase with its blank test for
// recorders with the block probe, otherwise the model's own erase procedure.
// Also the entry points of the erase and clock-trim routines the start sequence
// uses (TotalEraseFlash, PageSectorErase, PrepareBlockErase, ResetEraseProgress,
// EraseErrorBox, WriteClockTrim), so that one include serves it.
#include <cstdint>

#include "link/clock_trim.h"
#include "link/erase_log.h"
#include "link/erase_procedures.h"
#include "link/erase_progress.h"
#include "link/link_session.h"
#include "link/smart_erase.h"

namespace velmora {

// Erases the current recorder's flash before a new sequence. The window's lines go to
// `log`, and its cancel button is asked between steps. Results: kEraseCancelled,
// kEraseFailed (the user has been told), kEraseDone (also when nothing needed erasing),
// kEraseDataEchoError (a fault, already shown with its boxes; report it as a failure).
std::uint8_t SmartErase(LinkSession& link, RecorderSession& session, EraseLog& log);

// The erase procedure of recorders without the block probe (also the fallback of
// model 41 with firmware 37).
std::uint8_t ModelErase(LinkSession& link, RecorderSession& session, EraseLog& log);

}  // namespace velmora
