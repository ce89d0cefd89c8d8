// Packs one folder into a bundle and scrambles it for the ciphered loader.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/bundle/BundleWriter.h"
#include "game/assets/CipherSettings.h"

// Builds a bundle from one folder in memory, XORs it with a repeating key and writes the result to
// the output path. The key check, folder scan, empty-bundle check and serialisation all come
// before the first write, so a failure in them leaves an existing output file as it was. Each
// failure after option parsing prints one line to stderr and returns 1.
int main(int argc, char** argv) {
    CLI::App app{"Writes a scrambled asset file"};
    std::string name;
    std::string input;
    std::string out;
    app.add_option("--name", name, "asset name")->required();
    app.add_option("--input", input,
                   "folder whose files form the bundle; the first by name is the main asset")
        ->required();
    app.add_option("--out", out, "scrambled file to write")->required();
    CLI11_PARSE(app, argc, argv);

    // An unset variable passes this check; a value that is set but unusable stops the run before
    // any work is done.
    if (const char* env = std::getenv("RL_ASSET_KEY"); env && !CipherSettings::IsUsableKey(env)) {
        std::cerr << "assetscramble: RL_ASSET_KEY must be " << CipherSettings::kKeyLength
                  << " printable ASCII characters\n";
        return 1;
    }
    eng::BundleWriter writer(name);
    std::string error;
    if (!writer.AddFolder(input, {".svg", ".png", ".txt", ".xml", ".json", ".wav", ".ogg"}, error)) {
        std::cerr << "assetscramble: " << error << "\n";
        return 1;
    }
    if (writer.size() == 0) {
        std::cerr << "assetscramble: " << input << ": no assets to pack\n";
        return 1;
    }
    auto bytes = writer.ToBytes(error);
    if (!bytes) {
        std::cerr << "assetscramble: " << error << "\n";
        return 1;
    }
    // Byte i goes with key character i mod the key length, as the loader undoes it.
    const std::string key = CipherSettings::Key();
    // XOR is its own inverse, so the same pass with the same key gives the bundle back.
    for (size_t i = 0; i < bytes->size(); ++i)
        (*bytes)[i] ^= static_cast<uint8_t>(key[i % key.size()]);

    std::filesystem::path target(out);
    std::error_code ec;
    // A bare file name has an empty parent path, and the error code keeps that from throwing. A
    // folder that could not be made shows up as the failed write below.
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which Windows can refuse while
        // the file is open.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        // Flushing here brings out a full disk while it can still be reported; the destructor
        // would swallow the error.
        if (!file.flush()) {
            std::cerr << "assetscramble: " << temp << ": cannot write\n";
            return 1;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::cerr << "assetscramble: " << target << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
