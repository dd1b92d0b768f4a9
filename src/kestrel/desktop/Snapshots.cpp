/*
 * Saves and loads game text inside a JSON envelope. Save and Load both pass the name through
 * SafeName before FileOf turns it into a path, and both report failure through `ok` and `error` in
 * the result. Load checks the envelope from the outside in: readable, JSON, ours, version, fields,
 * and last the saved text itself.
 */
#include "kestrel/desktop/Snapshots.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "kestrel/desktop/Files.h"

namespace Quillon::Kestrel::Desktop {
namespace {

// Snapshot names come from the game, but they become file names: keep them to one plain name.
bool SafeName(const std::string& name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files. As a slash is not a
    // plain character either, the name cannot lead out of the folder.
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

Snapshots::Snapshots(std::string folder)
    : folder_(folder.empty() ? CloudFolder::Path() : std::move(folder)) {}

// Does not check the name; Save and Load do that before they call it.
std::string Snapshots::FileOf(const std::string& filename) const {
    return folder_ + "/" + filename + ".snapshot.json";
}

SnapshotResult Snapshots::Save(const std::string& filename, const std::string& data, int64_t now_ms) const {
    SnapshotResult result;
    if (!SafeName(filename)) {
        result.error = "the snapshot name '" + filename + "' is not a plain file name";
        return result;
    }
    // The ordered kind keeps the fields in the file in the order they are set here.
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["format"] = kFormat;
    envelope["version"] = kVersion;
    envelope["filename"] = filename;
    envelope["timestamp"] = now_ms;
    envelope["data"] = data;
    std::string error;
    if (!WriteFileAtomically(FileOf(filename), envelope.dump(1), error)) {
        // The reason the system gave is the last part of the error ("Read-only file system").
        const size_t colon = error.rfind(": ");
        // Keeps what follows the last ": ", skipping those two characters: "a: b: Read-only file
        // system" becomes "Read-only file system". An error without a colon is used whole.
        result.error = "the cloud folder cannot be written (" +
                       (colon == std::string::npos ? error : error.substr(colon + 2)) + ")";
        return result;
    }
    result.ok = true;
    result.data = data;
    result.timestamp = now_ms;
    return result;
}

SnapshotResult Snapshots::Load(const std::string& filename) const {
    SnapshotResult result;
    if (!SafeName(filename)) {
        result.error = "the snapshot name '" + filename + "' is not a plain file name";
        return result;
    }
    const std::string path = FileOf(filename);
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, &error, engine::FileCap::kSnapshot);
    if (!text) {
        // A snapshot that is there but is no file, or too large, is refused with its reason.
        result.error = engine::IsRegularFile(path) || ::access(path.c_str(), F_OK) == 0
                           ? "the snapshot cannot be read (" + error + ")"
                           : "there is no snapshot in the cloud folder";
        return result;
    }
    // With exceptions off, text that does not parse gives a discarded value, which is no object.
    // One test thus catches broken JSON and a bare list or number.
    const auto envelope = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!envelope.is_object()) {
        result.error = "the snapshot is damaged";
        return result;
    }
    const auto format = envelope.find("format");
    const auto version = envelope.find("version");
    const auto name = envelope.find("filename");
    const auto data = envelope.find("data");
    const auto stamp = envelope.find("timestamp");
    // The name inside must match the one asked for, so a snapshot file renamed to another
    // snapshot's name is refused.
    if (format == envelope.end() || *format != kFormat || version == envelope.end() ||
        !version->is_number_integer() || name == envelope.end() || *name != filename) {
        result.error = "the file is not a snapshot of this game";
        return result;
    }
    // Checked before the data fields, since a later format may shape them differently: version 2
    // gets this message instead of being called damaged.
    if (version->get<int64_t>() > kVersion) {
        result.error = "the snapshot is from a newer version of the game";
        return result;
    }
    if (data == envelope.end() || !data->is_string() || stamp == envelope.end() ||
        !stamp->is_number_integer()) {
        result.error = "the snapshot is damaged";
        return result;
    }
    // The saved text must itself be a JSON object. Save does not check this, so text such as
    // "hello" can be saved but is refused here. The parsed value is used only for the check; the
    // caller gets the text unchanged.
    const auto saved = nlohmann::ordered_json::parse(data->get<std::string>(), nullptr, false);
    if (!saved.is_object()) {
        result.error = "the snapshot is damaged";
        return result;
    }
    result.ok = true;
    result.data = data->get<std::string>();
    result.timestamp = stamp->get<int64_t>();
    return result;
}

}  // namespace Quillon::Kestrel::Desktop
