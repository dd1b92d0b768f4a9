#pragma once
// Writing a whole file so that its failure is never missed: the bytes go to a temporary file beside
// the target, which is written, flushed to the disk and closed with every step checked, then renamed
// into place. A full disk or a read-only folder gives false and the reason, and leaves neither a
// cut-off file nor the temporary one behind (an older file at `path` stays as it was). Only a plain
// file or nothing is replaced: a link, a device node, a pipe or a folder under the name is refused.
//
//   std::string why;
//   if (!engine::WriteWholeFile(path, bytes, &why)) Log::Error("Cannot write " + path + ": " + why);

#include <string>
#include <string_view>

namespace engine {

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace engine
