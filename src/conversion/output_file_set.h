#pragma once
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "core/cache_line.h"

namespace velmora {

// A failure the user is told about in a box: the pass ends with False.
struct OutputFailure {
  std::string caption, text;
};

// One text output of a pass: bytes gathered in a buffer and written in large blocks to a
// temporary file beside its final name. Texts are Windows-1252 already.
class BackgroundWriter;

class alignas(kCacheLine) OutputText {
 public:
  OutputText(std::filesystem::path finalPath, std::filesystem::path stagedPath);
  ~OutputText();
  OutputText(const OutputText&) = delete;
  OutputText& operator=(const OutputText&) = delete;

  std::string& buffer() { return buffer_; }
  void Line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    FlushWhenFull();
  }
  void Write(std::string_view text) {
    buffer_.append(text);
    FlushWhenFull();
  }
  // A full buffer goes to the disk on a thread of its own while the next fills.
  void FlushWhenFull() {
    if (buffer_.size() >= kBlock) HandOver();
  }
  // Throws std::runtime_error naming the file when the bytes cannot be written.
  void Flush();
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& FinalPath() const { return final_; }
  const std::filesystem::path& StagedPath() const { return staged_; }

 private:
  static constexpr size_t kBlock = 1 << 18;
  void HandOver();
  std::filesystem::path final_, staged_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::unique_ptr<BackgroundWriter> writer_;  // from the first full buffer on; before file_ closes
};

// The files of one conversion. Every output goes to a temporary name first and replaces the
// file of its final name only when the whole conversion succeeded, so that a failed conversion
// leaves the outputs of an earlier one as they were.
class OutputFileSet {
 public:
  // `onPrepare` hears the final path of every output as it is prepared.
  using PrepareObserver = std::function<void(const std::filesystem::path&)>;
  explicit OutputFileSet(std::filesystem::path basePath, PrepareObserver onPrepare = {})
      : base_(std::move(basePath)), onPrepare_(std::move(onPrepare)) {}
  ~OutputFileSet();  // discards whatever was not committed

  // The base path with its extension replaced (extension with its dot, e.g. ".DAT").
  std::filesystem::path FinalPath(std::string_view extension) const;
  // The temporary path that an output of this extension is written to.
  std::filesystem::path StagedPath(std::string_view extension) const;

  // Checks that an existing file of this name may be replaced; otherwise the failure of the
  // "File handle error" box.
  static bool Replaceable(const std::filesystem::path& path, OutputFailure& failure);

  // Creates a staged text output; throws OutputFailure when it cannot.
  OutputText& Create(std::string_view extension);
  OutputText* Find(std::string_view extension);
  // A staged output written by another writer (a data set).
  std::filesystem::path Stage(std::string_view extension);

  void CloseAll();
  // Discards every staged output of a pass (the second pass writes them again).
  void DiscardAll();
  // Moves every staged output to its final name: all of them or none. The earlier files are
  // set aside first and put back when a move fails; the error then names the file.
  void Commit();

  // The file system's rename; tests put one in that fails on a chosen file.
  using RenameFunction =
      std::function<void(const std::filesystem::path&, const std::filesystem::path&, std::error_code&)>;
  void SetRename(RenameFunction rename) { rename_ = std::move(rename); }

 private:
  std::filesystem::path base_;
  PrepareObserver onPrepare_;
  RenameFunction rename_ = [](const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
    std::filesystem::rename(from, to, ec);
  };
  struct Entry {
    std::string extension;
    std::unique_ptr<OutputText> text;  // null for outputs of other writers
    std::filesystem::path staged, final;
  };
  std::vector<Entry> entries_;
};

// Throws OutputFailure with the system's texts for a missing, locked or empty input; the
// extension text begins the captions ("DAD" or the override's extension).
void CheckConversionInput(const std::filesystem::path& input, std::string_view extensionText);

// Notes each prepared output in the program's debug list with the recorder it belongs to.
OutputFileSet::PrepareObserver DebugListObserver(std::string recorderName);

}  // namespace velmora
