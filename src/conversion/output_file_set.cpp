/*
 * Writes a conversion's outputs under temporary names and swaps them in together at the end.
 * Create opens a text file, while Stage only reserves a name for another writer; both record an
 * entry, and the entries drive closing, discarding and committing. Text collects in a buffer that
 * goes to a background writer when full, and Close flushes the remainder. Commit closes the texts
 * before it renames; a set destroyed without a commit removes its staged files.
 */
#include "conversion/output_file_set.h"

#include "conversion/background_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "core/event_log.h"
#include "platform/file_release.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {
const std::string kTerminating = "\rTerminating conversion!";

std::string WithExtension(const fs::path& base, std::string_view extension) {
  fs::path p = base;
  p.replace_extension(std::string(extension));
  return p.string();
}
}  // namespace

OutputText::OutputText(fs::path finalPath, fs::path stagedPath)
    : final_(std::move(finalPath)), staged_(std::move(stagedPath)) {
  file_ = std::fopen(staged_.c_str(), "wb");
  if (!file_)
    throw OutputFailure{"File handle error", final_.string() + " is in use (by another program)" + kTerminating};
  buffer_.reserve(kBlock + 4096);
}

// Text still in the buffer is dropped here; it reaches the file only through Flush or Close.
OutputText::~OutputText() {
  writer_.reset();  // its write under way first
  if (file_) std::fclose(file_);
}

void OutputText::HandOver() {
  if (!file_) throw std::runtime_error("File not open: " + final_.string());
  if (!writer_) writer_ = std::make_unique<BackgroundWriter>(file_, final_.string());
  // The full string moves to the writer and the one it returns is filled next, so its capacity has
  // to be reserved again.
  buffer_ = writer_->Write(std::move(buffer_));
  buffer_.reserve(kBlock + 4096);
}

void OutputText::Flush() {
  if (!file_) throw std::runtime_error("File not open: " + final_.string());
  // Blocks handed over earlier must be in the file before the remainder, or the output would be
  // out of order.
  if (writer_) writer_->Drain();
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
    throw std::runtime_error("Write error on " + final_.string() + ": " + std::strerror(errno));
  buffer_.clear();
}

void OutputText::Close() {
  if (!file_) return;
  Flush();
  writer_.reset();
  const int rc = std::fclose(file_);
  // Cleared before the throw: fclose ends the stream even when it fails, and the destructor must
  // not close it again.
  file_ = nullptr;
  if (rc != 0) throw std::runtime_error("Write error on " + final_.string() + ": " + std::strerror(errno));
}

OutputFileSet::~OutputFileSet() {
  try {
    DiscardAll();
  } catch (...) {  // nothing else may leave a destructor; the staged files are only temporary
  }
}

fs::path OutputFileSet::FinalPath(std::string_view extension) const { return WithExtension(base_, extension); }

// A staged name such as run.DAT.part lies beside run.DAT, which keeps Commit's rename within one
// directory.
fs::path OutputFileSet::StagedPath(std::string_view extension) const { return FinalPath(extension).string() + ".part"; }

bool OutputFileSet::Replaceable(const fs::path& path, OutputFailure& failure) {
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // The directory must be writable too, since creating the staged file and renaming it change the
  // directory's entries.
  const bool ok = (!exists || ::access(path.c_str(), W_OK) == 0) && ::access(dir.c_str(), W_OK) == 0;
  if (!ok) failure = {"File handle error", path.string() + " is in use (by another program)" + kTerminating};
  return ok;
}

OutputText& OutputFileSet::Create(std::string_view extension) {
  const fs::path final = FinalPath(extension);
  OutputFailure failure;
  if (!Replaceable(final, failure)) throw failure;
  for (Entry& e : entries_)
    if (e.extension == extension) {
      // A repeated call replaces the text object, so a reference from the earlier call dangles;
      // the observer is not told again.
      e.text = std::make_unique<OutputText>(final, e.staged);
      return *e.text;
    }
  if (onPrepare_) onPrepare_(final);
  Entry e{std::string(extension), nullptr, StagedPath(extension), final};
  e.text = std::make_unique<OutputText>(final, e.staged);
  // Added only after the file has opened, so a failure leaves no entry. The returned reference
  // survives growth of the vector because the text lives on the heap.
  entries_.push_back(std::move(e));
  return *entries_.back().text;
}

OutputText* OutputFileSet::Find(std::string_view extension) {
  for (Entry& e : entries_)
    if (e.extension == extension && e.text) return e.text.get();
  return nullptr;
}

fs::path OutputFileSet::Stage(std::string_view extension) {
  const fs::path final = FinalPath(extension);
  OutputFailure failure;
  if (!Replaceable(final, failure)) throw failure;
  for (Entry& e : entries_)
    if (e.extension == extension) return e.staged;
  if (onPrepare_) onPrepare_(final);
  entries_.push_back({std::string(extension), nullptr, StagedPath(extension), final});
  return entries_.back().staged;
}

void OutputFileSet::CloseAll() {
  for (Entry& e : entries_)
    if (e.text) e.text->Close();
}

void OutputFileSet::DiscardAll() {
  for (Entry& e : entries_) {
    e.text.reset();
    std::error_code ec;
    fs::remove(e.staged, ec);
  }
  entries_.clear();
}

void OutputFileSet::Commit() {
  // A write error surfaces here, before any final name has been touched.
  CloseAll();
  struct Move {
    const Entry* entry;
    fs::path aside;  // the earlier file's name while it is set aside; empty when there was none
    bool placed = false;
  };
  std::vector<Move> moves;
  for (const Entry& e : entries_) {
    std::error_code ec;
    if (fs::exists(e.staged, ec)) moves.push_back({&e, {}});  // else a data set that was never written
  }
  // Everything is put back as it was: new files removed, earlier ones returned to their names.
  const auto rollBack = [&](const fs::path& failed, const std::error_code& cause) {
    for (Move& m : moves) {
      std::error_code ec;
      // An output that had no earlier file would otherwise stay behind. If three outputs replace
      // earlier files and the second placement fails, the first new file is removed and all three
      // .old files get their names back.
      if (m.placed) fs::remove(m.entry->final, ec);
      if (!m.aside.empty()) rename_(m.aside, m.entry->final, ec);
    }
    throw std::runtime_error("Cannot replace " + failed.string() + ": " + cause.message() +
                             ". The earlier files are kept.");
  };
  for (Move& m : moves) {
    std::error_code ec;
    if (!fs::exists(m.entry->final, ec)) continue;
    const fs::path aside = m.entry->final.string() + ".old";
    rename_(m.entry->final, aside, ec);
    if (ec) rollBack(m.entry->final, ec);
    // Noted only after the rename succeeded, so a rollback returns only files that really moved.
    m.aside = aside;
  }
  for (Move& m : moves) {
    std::error_code ec;
    rename_(m.entry->staged, m.entry->final, ec);
    if (ec) rollBack(m.entry->final, ec);
    m.placed = true;
  }
  // The earlier files go without holding up the conversion's end: a long memory's files take
  // the kernel seconds to free.
  for (const Move& m : moves) {
    std::error_code ec;
    if (!m.aside.empty()) platform::RemoveReleasingLater(m.aside, ec);
  }
  // The moves point into entries_, so the list is emptied last; the destructor then finds nothing
  // to discard.
  entries_.clear();
}

void CheckConversionInput(const fs::path& input, std::string_view extensionText) {
  const std::string ext(extensionText);
  std::error_code ec;
  if (!fs::exists(input, ec))
    throw OutputFailure{ext + " File Not Found", "Not found: " + input.string() + kTerminating};
  std::FILE* f = std::fopen(input.c_str(), "rb");
  if (!f)
    throw OutputFailure{ext + "File handle error", input.string() + " is in use (by another program)" + kTerminating};
  const int c = std::fgetc(f);
  std::fclose(f);
  if (c == EOF) throw OutputFailure{ext + " File empty", "No data in " + input.string() + kTerminating};
}

OutputFileSet::PrepareObserver DebugListObserver(std::string recorderName) {
  // The lambda owns the name, since the observer outlives this call.
  return [name = std::move(recorderName)](const fs::path& path) {
    DebugAssignFile(path.string(), "Conv.SetupDataFiles", name);
  };
}

}  // namespace velmora
