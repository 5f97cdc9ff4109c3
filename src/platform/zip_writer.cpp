/*
 * Builds a zip archive in a growing memory buffer through libzip. Add only registers items; libzip
 * reads and compresses them when Finish closes the archive, so their bytes must stay in place
 * until then. Finish then reads the finished archive out of the buffer, which outlives the close
 * through an extra reference. A null archive pointer marks the writer as closed, and both Add and
 * Finish then throw.
 */
#include "platform/zip_writer.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace velmora::platform {

struct ZipWriter::Impl {
  zip_source_t* buffer = nullptr;  // the archive's bytes; kept alive across the close
  zip_t* archive = nullptr;
  // Held by pointer so that growth of the vector does not move a string object, and with it the
  // characters of a short string.
  std::vector<std::unique_ptr<std::string>> contents;  // item bytes, alive until written

  ~Impl() {
    if (archive) zip_discard(archive);
    if (buffer) zip_source_free(buffer);
  }
};

namespace {

[[noreturn]] void Fail(const char* what, zip_error_t* error) {
  std::string text = std::string(what) + ": " + zip_error_strerror(error);
  throw std::runtime_error(text);
}

}  // namespace

ZipWriter::ZipWriter() : impl_(new Impl) {
  zip_error_t error;
  zip_error_init(&error);
  impl_->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!impl_->buffer) {
    // The destructor does not run for a constructor that throws, so impl_ is freed by hand.
    delete impl_;
    Fail("Cannot create the archive", &error);
  }
  // The opened archive takes over one reference and drops it on closing; this second one belongs
  // to Impl.
  zip_source_keep(impl_->buffer);
  impl_->archive = zip_open_from_source(impl_->buffer, ZIP_TRUNCATE, &error);
  if (!impl_->archive) {
    zip_error_fini(&error);
    delete impl_;
    throw std::runtime_error("Cannot create the archive");
  }
  zip_error_fini(&error);
}

ZipWriter::~ZipWriter() { delete impl_; }

void ZipWriter::Add(std::string_view name, std::string_view bytes) {
  if (!impl_->archive) throw std::runtime_error("The archive is closed");
  std::string itemName(name);
  for (char& c : itemName)
    if (c == '\\') c = '/';
  impl_->contents.push_back(std::make_unique<std::string>(bytes));
  const std::string& stored = *impl_->contents.back();
  // The last argument, 0, leaves the memory with `contents`: libzip neither copies nor frees it.
  zip_source_t* source = zip_source_buffer(impl_->archive, stored.data(), stored.size(), 0);
  if (!source) Fail("Cannot insert into the archive", zip_get_error(impl_->archive));
  // An item of the same name is replaced. The archive owns the source only after success, hence
  // the free on failure.
  if (zip_file_add(impl_->archive, itemName.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(source);
    Fail("Cannot insert into the archive", zip_get_error(impl_->archive));
  }
}

std::string ZipWriter::Finish() {
  if (!impl_->archive) throw std::runtime_error("The archive is closed");
  if (zip_close(impl_->archive) < 0) Fail("Cannot write the archive", zip_get_error(impl_->archive));
  // Cleared only after a successful close, which frees the archive; after a failed one the
  // destructor still has to discard it.
  impl_->archive = nullptr;
  impl_->contents.clear();
  zip_source_t* src = impl_->buffer;
  if (zip_source_open(src) < 0) Fail("Cannot read the archive", zip_source_error(src));
  zip_source_seek(src, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(src);
  zip_source_seek(src, 0, SEEK_SET);
  std::string bytes(static_cast<size_t>(size < 0 ? 0 : size), '\0');
  if (size > 0 && zip_source_read(src, bytes.data(), static_cast<zip_uint64_t>(size)) != size) {
    zip_source_close(src);
    Fail("Cannot read the archive", zip_source_error(src));
  }
  zip_source_close(src);
  return bytes;
}

}  // namespace velmora::platform
