#pragma once
#include <string>

#include "data/data_environment.h"

namespace velmora {

class TTabularGraphForm;

// What the main window's File and View actions call to show a stored file.

// Opens a text file (report, listing, log) as a page of the text window; a missing file is
// reported. In silent batch work nothing is opened and nothing reported.
void LoadTableText(const std::string& textFileName, bool suppressMessages);

// Shows the data file of a kind (the file name with the kind's extension; kind 99 counts as 1)
// in the chart-and-table window, with progress in the wait window. A file that cannot be read
// shows its conversion report and its text, then the error goes on to the caller. Returns the
// window, or null when the file was refused with a message. For a pasteurisation recorder the
// pasteurisation block of the file's conversion report is taken first (env.pu).
TTabularGraphForm* ViewDataLegacy(const std::string& dataFileName, int kind, DataEnvironment& env = gDataEnvironment(),
                                  bool pasteurisationRecorder = false);

// Tells the user what reading a data file met (ReadProblemsMessage): the lines whose date and
// time could not be read. Nothing is shown when there were none.
void TellReadProblems(const std::string& problems);

}  // namespace velmora
