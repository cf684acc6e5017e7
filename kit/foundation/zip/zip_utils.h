#pragma once
// Packs a folder into a zip archive and unpacks an archive into a folder
// (standard PKZIP archives with Deflate, over libzip).
//
// Zip and the two Extract operations never fail towards their caller: they
// log and return false. Zip writes a temporary file beside the destination
// and renames it into place, so a failed Zip leaves no partial archive.
// Extract refuses entries that would land outside the destination folder,
// never overwrites, and writes nothing into the destination until every
// entry has been unpacked (into a fresh temporary folder beside it) and no
// file of the archive exists there yet. The lower operations report their
// failure to the caller through the result and `error`.
// Not thread-safe per destination; any thread.

#include <istream>
#include <string>

#include "kit/foundation/zip/zip_archive.h"

namespace WimoWORKS {

enum class CompressionLevel { Optimal = 0, Fastest = 1, NoCompression = 2, SmallestSize = 3 };

class ZipUtils {
 public:
  // Every file (and empty folder) under `source_dir` becomes an entry named
  // by its path relative to the folder, with the folder's own name in front
  // when `include_base_directory`. Fails when the destination exists.
  static bool Zip(const std::string& source_dir, const std::string& destination_archive,
                  CompressionLevel level = CompressionLevel::Optimal,
                  bool include_base_directory = false);
  static bool Extract(const std::string& archive_path, const std::string& destination_dir);
  // Reads the stream to its end; the stream stays open.
  static bool Extract(std::istream& archive, const std::string& destination_dir);

  // The lower steps. Without overwrite an existing file is a failure.
  static bool ExtractToDirectory(const std::string& archive_path,
                                 const std::string& destination_dir, std::string* error);
  static bool ExtractToDirectory(const ZipArchive* archive, const std::string& destination_dir,
                                 bool overwrite, std::string* error);
  static bool ExtractRelativeToDirectory(const ZipArchive* archive, const ZipArchive::Entry* source,
                                         const std::string& destination_dir, bool overwrite,
                                         std::string* error);
  static bool ExtractToFile(const ZipArchive* archive, const ZipArchive::Entry* source,
                            const std::string& destination_file, bool overwrite,
                            std::string* error);
};

}  // namespace WimoWORKS
