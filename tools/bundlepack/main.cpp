// Packs asset files from one or more folders into a bundle for the streaming-assets folder.
#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>

#include "engine/bundle/BundleWriter.h"

// Collects files with the wanted extensions from the given folders into one bundle and reports how
// many it holds. The extension list is normalised first, then the folders go through the same
// writer in command-line order. Nothing is written until the last folder has been added, and the
// first error ends the run with code 1.
int main(int argc, char** argv) {
    CLI::App app{"Packs an asset bundle"};
    std::string name;
    std::string out;
    std::vector<std::string> inputs;
    std::string extensions = ".svg,.png,.wav,.ogg,.txt,.xml,.json,.bytes";
    app.add_option("--name", name, "bundle name")->required();
    app.add_option("--out", out, "bundle file to write")->required();
    app.add_option("--input", inputs, "folder of assets; missing folders add nothing")->required();
    app.add_option("--ext", extensions, "comma-separated file extensions to pack");
    CLI11_PARSE(app, argc, argv);

    std::vector<std::string> exts;
    std::stringstream ss(extensions);
    // Empty items are skipped and a missing dot is added, so "png,,.wav" gives ".png" and ".wav".
    // Spaces are kept, so the list must be written without them.
    for (std::string e; std::getline(ss, e, ',');)
        if (!e.empty()) exts.push_back(e[0] == '.' ? e : "." + e);

    eng::BundleWriter writer(name);
    std::string error;
    for (const std::string& folder : inputs)
        if (!writer.AddFolder(folder, exts, error)) {
            std::cerr << "bundlepack: " << error << "\n";
            return 1;
        }
    if (!writer.WriteTo(out, error)) {
        std::cerr << "bundlepack: " << error << "\n";
        return 1;
    }
    std::cout << "bundlepack: " << out << " (" << writer.size() << " assets)\n";
    return 0;
}
