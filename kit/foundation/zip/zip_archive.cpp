/*
 * Opens a zip archive through libzip, from a path or from bytes in memory, and lists its entries
 * before handing the object out. Both open functions end in LoadEntries, so a caller gets either a
 * fully listed archive or null. ReadChunks later uses the index stored in an entry to stream its
 * contents, which ties each Entry to the archive it came from.
 */
#include "kit/foundation/zip/zip_archive.h"

#include <zip.h>

namespace WimoWORKS {

namespace {
zip_t* Z(void* p) {
  return static_cast<zip_t*>(p);
}

std::string ErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  // The text belongs to e, so it is copied before zip_error_fini releases it.
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}
}  // namespace

ZipArchive::~ZipArchive() {
  // This body runs before the members are destroyed, so libzip lets go of the buffer while bytes_
  // still exists.
  if (zip_) zip_discard(Z(zip_));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenRead(const std::string& path, std::string* error) {
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!z) {
    if (error) *error = "cannot open archive '" + path + "': " + ErrorText(code);
    return nullptr;
  }
  std::unique_ptr<ZipArchive> a(new ZipArchive());
  a->zip_ = z;
  if (!a->LoadEntries(error)) return nullptr;
  return a;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenBytes(std::string bytes, std::string* error) {
  std::unique_ptr<ZipArchive> a(new ZipArchive());
  a->bytes_ = std::move(bytes);
  zip_error_t err;
  zip_error_init(&err);
  // The 0 leaves ownership with bytes_: libzip reads the buffer in place, so bytes_ must not
  // change while the archive is open.
  zip_source_t* src = zip_source_buffer_create(a->bytes_.data(), a->bytes_.size(), 0, &err);
  if (!src) {
    if (error) *error = std::string("cannot read archive: ") + zip_error_strerror(&err);
    zip_error_fini(&err);
    return nullptr;
  }
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!z) {
    if (error) *error = std::string("cannot read archive: ") + zip_error_strerror(&err);
    zip_error_fini(&err);
    // zip_open_from_source takes over src only when it succeeds; after a failure it is still ours
    // to free.
    zip_source_free(src);
    return nullptr;
  }
  zip_error_fini(&err);
  a->zip_ = z;
  if (!a->LoadEntries(error)) return nullptr;
  return a;
}

bool ZipArchive::LoadEntries(std::string* error) {
  zip_int64_t n = zip_get_num_entries(Z(zip_), 0);
  if (n < 0) {
    if (error) *error = "cannot list the archive's entries";
    return false;
  }
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(Z(zip_), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      if (error) *error = "cannot read entry " + std::to_string(i) + ": " + zip_strerror(Z(zip_));
      return false;
    }
    Entry e;
    e.index = i;
    e.FullName = st.name;
    // 0 stands for "no time stored"; ExtractToFile then leaves the file's time alone.
    e.LastWriteTime = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
    entries_.push_back(std::move(e));
  }
  return true;
}

bool ZipArchive::ReadChunks(const Entry& entry, bool (*fn)(void*, const char*, size_t), void* ctx,
                            std::string* error) const {
  zip_file_t* f = zip_fopen_index(Z(zip_), entry.index, 0);
  if (!f) {
    if (error) *error = "cannot open entry '" + entry.FullName + "': " + zip_strerror(Z(zip_));
    return false;
  }
  char buf[4096];
  bool ok = true;
  for (;;) {
    zip_int64_t got = zip_fread(f, buf, sizeof buf);
    if (got < 0) {
      if (error) *error = "cannot read entry '" + entry.FullName + "': " + zip_file_strerror(f);
      ok = false;
      break;
    }
    // 0 marks the end of the data, so an empty entry succeeds without fn being called.
    if (got == 0) break;
    if (!fn(ctx, buf, static_cast<size_t>(got))) {
      if (error) *error = "cannot write the contents of entry '" + entry.FullName + "'";
      ok = false;
      break;
    }
  }
  zip_fclose(f);
  return ok;
}

}  // namespace WimoWORKS
