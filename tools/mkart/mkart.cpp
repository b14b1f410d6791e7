// mkart: turns the text pixel maps in art/ into the game's BMP pictures, its icon and the PNG
// icons of the desktop.
//
// Usage: mkart OUTPUT_ROOT MAP...
// Each map names its output paths relative to OUTPUT_ROOT (see art/ArtMap.h for the format).

#include "art/ArtMap.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

namespace {

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error(path.string() + ": cannot write");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: mkart OUTPUT_ROOT MAP...\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    try {
        // Two maps writing one file would leave whichever came last.
        std::set<std::string> written;
        for (int i = 2; i < argc; ++i) {
            const artmap::Picture pic = artmap::readMap(argv[i]);
            for (const artmap::Output& o : pic.outputs) {
                if (!written.insert(o.path).second)
                    throw std::runtime_error(std::string(argv[i]) + ": another map also writes " +
                                             o.path);
                writeFile(root / o.path, artmap::encode(pic, o));
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "mkart: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
