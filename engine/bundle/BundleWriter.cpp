/*
 * Collects named assets in memory and packs them into a zip archive whose first entry is an XML
 * index linking asset names to file names. Add and AddFolder fill the entry list, ToBytes builds
 * the archive in a memory buffer, and WriteTo puts the result on disk. Entry order, times and
 * attributes are fixed, so WriteTo can compare the new bytes with the old file and skip the write
 * when they match. Failures return false or an empty optional with the reason in the error text.
 */
#include "engine/bundle/BundleWriter.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/bundle/AssetBundle.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// 1 January 2020, 00:00, in the archive's own date format: no clock or time zone leaks in.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

// Works one input character at a time, so the "&" of an escape it has just written is not escaped
// again. A single quote may stay as it is because IndexXml puts its attribute values in double
// quotes.
std::string XmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Sound shrinks by a tenth at most and the music is read on every start: stored, it is
// copied out rather than inflated (tens of milliseconds before the start menu).
bool Stored(const std::string& file) {
    const fs::path ext = fs::path(file).extension();
    return ext == ".wav" || ext == ".ogg";
}

bool AddEntry(zip_t* za, const std::string& file, const std::vector<uint8_t>& bytes, std::string& error) {
    // The last argument 0 leaves the bytes with the caller: libzip neither copies nor frees them,
    // and reads them when the archive closes. They must therefore outlive zip_close.
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    zip_int64_t index = src ? zip_file_add(za, file.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        // zip_file_add takes over the source only when it succeeds, so after a failure it must be
        // freed here.
        if (src) zip_source_free(src);
        error = "cannot add \"" + file + "\": " + zip_strerror(za);
        return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // The upper 16 bits of the attributes hold the Unix mode, a regular file with rw-r--r--.
    // Setting it here keeps the packing machine's own settings out of the archive.
    if (zip_file_set_dostime(za, i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0 ||
        zip_set_file_compression(za, i, Stored(file) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) != 0) {
        error = "cannot set up \"" + file + "\": " + zip_strerror(za);
        return false;
    }
    return true;
}
} // namespace

bool BundleWriter::Add(std::string assetName, std::string file, std::vector<uint8_t> bytes,
                       std::string& error) {
    // Entries lie flat in the archive, so a file name with a slash of either kind is refused, and
    // so is the name that the index itself uses.
    if (assetName.empty() || file.empty() || file == AssetBundle::kIndexEntry ||
        file.find_first_of("/\\") != std::string::npos) {
        error = "bundle \"" + name_ + "\": unusable entry \"" + file + "\" for asset \"" + assetName + "\"";
        return false;
    }
    // Both names must be unique. A folder with tick.wav and tick.ogg gives two assets called
    // "tick", and the second is refused.
    for (const Entry& e : entries_)
        if (e.assetName == assetName || e.file == file) {
            error = "bundle \"" + name_ + "\": asset \"" + assetName + "\" (" + file +
                    ") clashes with one already packed";
            return false;
        }
    entries_.push_back({std::move(assetName), std::move(file), std::move(bytes)});
    return true;
}

bool BundleWriter::AddFolder(const fs::path& folder, const std::vector<std::string>& extensions,
                             std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return true;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(),
                                                 entry.path().extension().string()) != extensions.end())
            files.push_back(entry.path());
    // A directory is listed in no particular order; without the sort the same folder could give
    // different archive bytes.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Catches a file that could not be opened, which sets the fail bit without the end-of-file
        // bit.
        if (!in.good() && !in.eof()) {
            error = p.string() + ": cannot read";
            return false;
        }
        if (!Add(p.stem().string(), p.filename().string(), std::move(bytes), error)) return false;
    }
    return true;
}

std::string BundleWriter::IndexXml() const {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Bundle name=\"" + XmlEscape(name_) + "\">\n";
    for (const Entry& e : entries_)
        xml += "  <Asset name=\"" + XmlEscape(e.assetName) + "\" file=\"" + XmlEscape(e.file) + "\"/>\n";
    return xml + "</Bundle>\n";
}

std::optional<std::vector<uint8_t>> BundleWriter::ToBytes(std::string& error) const {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!out) {
        error = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return std::nullopt;
    }
    // The archive takes over one reference when it opens and drops it on close or discard. This
    // second one keeps the buffer alive until the bytes are copied out.
    zip_source_keep(out); // read back after the archive closes
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
    if (!za) {
        error = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        // The archive did not open and so took no reference; both the first one and the one added
        // by zip_source_keep are released here.
        zip_source_free(out);
        zip_source_free(out);
        return std::nullopt;
    }
    zip_error_fini(&ze);
    // The index bytes are a local of this function because AddEntry does not copy them and
    // zip_close still reads them.
    const std::string indexText = IndexXml();
    const std::vector<uint8_t> index(indexText.begin(), indexText.end());
    bool ok = AddEntry(za, AssetBundle::kIndexEntry, index, error);
    for (size_t i = 0; ok && i < entries_.size(); ++i)
        ok = AddEntry(za, entries_[i].file, entries_[i].bytes, error);
    if (!ok) {
        zip_discard(za);
        zip_source_free(out);
        return std::nullopt;
    }
    // A failed close leaves the archive open, so it has to be discarded before our own reference
    // goes.
    if (zip_close(za) != 0) {
        error = std::string("cannot finish the archive: ") + zip_strerror(za);
        zip_discard(za);
        zip_source_free(out);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    if (zip_source_open(out) == 0) {
        zip_source_seek(out, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(out);
        zip_source_seek(out, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            zip_int64_t got = zip_source_read(out, bytes.data(), bytes.size());
            // A short read counts as no read; the empty vector then becomes an error below. A
            // finished archive is never empty, as it holds at least the index.
            if (got != size) bytes.clear();
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    if (bytes.empty()) {
        error = "cannot read the packed archive back";
        return std::nullopt;
    }
    return bytes;
}

bool BundleWriter::WriteTo(const fs::path& file, std::string& error) const {
    auto bytes = ToBytes(error);
    if (!bytes) {
        error = file.string() + ": " + error;
        return false;
    }
    {
        // The inner block closes the old file before the rename, which some systems refuse while a
        // file is open.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == *bytes) return true;
        }
    }
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // The temporary file lies beside the target, so the rename stays within one folder and the
    // target is not left half written when a write fails.
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        if (!out.flush()) {
            error = temp.string() + ": cannot write";
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // The message is taken before the clean-up, because remove overwrites ec.
        error = file.string() + ": cannot replace: " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace eng
